#include "Core/Text/Format.h"
#include "Core/Text/Strings.h"

#include <gtest/gtest.h>

TEST(StringsTest, FormatCutsOverlongResults)
{
    EXPECT_EQ(Format("%s", std::string(20000, 'x').c_str()), std::string(10239, 'x'));
}

TEST(StringsTest, ComparisonFoldsOnlyAsciiLettersAndTreatsBytesAsSigned)
{
    EXPECT_EQ(StrICmp("Morik", "mORIK"), 0);
    EXPECT_LT(StrICmp("[", "A"), 0);
    EXPECT_GT(StrCmp("[", "A"), 0);
    EXPECT_EQ(StrICmp("a", "aB"), -'b');
    EXPECT_LT(StrCmp("\xC3", "a"), 0);
    EXPECT_EQ(ToLower("@AZ[\xC3\x89"), "@az[\xC3\x89");
}
