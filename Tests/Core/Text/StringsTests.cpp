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

TEST(StringsTest, AnAddressForTheLogHidesThePlayersKeyAndPassword)
{
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:4000/bundles/music/1", "http://127.0.0.1:4000/bundles/music/1"},
        {"http://h/b/1?player=0123abcd&id=3&kind=jacket", "http://h/b/1?player=***&id=3&kind=jacket"},
        {"http://h/api?account=7&password=secret#top", "http://h/api?account=7&password=***#top"},
        {"http://h/api?player=&players=2&flag&&x=1", "http://h/api?player=&players=2&flag&&x=1"},
        {"http://h/api?", "http://h/api?"},
    };
    for (const auto& [address, logged] : cases)
        EXPECT_EQ(AddressForLog(address), logged) << address;
}
