/*
 * Checks the text helpers: formatting with a limit on length, comparison with and without regard
 * to case, prefixes, and the masking of private values in addresses and log lines.
 */
#include "Core/Text/Format.h"
#include "Core/Text/Strings.h"

#include <gtest/gtest.h>

TEST(StringsTest, FormatCutsOverlongResults)
{
    // The limit cuts the 20000 characters down to 10239 and the call still returns a text.
    EXPECT_EQ(Format("%s", std::string(20000, 'x').c_str()), std::string(10239, 'x'));
}

TEST(StringsTest, ComparisonFoldsOnlyAsciiLettersAndTreatsBytesAsSigned)
{
    EXPECT_EQ(StrICmp("Morik", "mORIK"), 0);
    // The bracket is 91, between A at 65 and a at 97. Folding to lower case puts it before the
    // letter, while the plain comparison below puts it after.
    EXPECT_LT(StrICmp("[", "A"), 0);
    EXPECT_GT(StrCmp("[", "A"), 0);
    // The result is the difference of the first folded characters that differ, here the
    // terminating 0 less b.
    EXPECT_EQ(StrICmp("a", "aB"), -'b');
    EXPECT_LT(StrCmp("\xC3", "a"), 0);
    EXPECT_EQ(StrICmp("\x80", "A"), -128 - 'a');
    // @ and [ are the neighbours of A and Z, and the last two bytes are a capital letter in UTF-8
    // outside ASCII; none of them may change.
    EXPECT_EQ(ToLower("@AZ[\xC3\x89"), "@az[\xC3\x89");
}

TEST(StringsTest, APrefixMatchesByteForByte)
{
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"Morik", "Mo", true},  {"Morik", "Morik", true}, {"Morik", "", true},
        {"Mo", "Morik", false}, {"morik", "Mo", false},   {"Morik", "or", false},
    };
    for (const auto& [text, prefix, begins] : cases)
        EXPECT_EQ(BeginsWith(text, prefix), begins) << text << " / " << prefix;
}

TEST(StringsTest, AnAddressForTheLogHidesThePlayersKeyAndPassword)
{
    // Only a whole parameter name counts, so players keeps its value. A hidden value ends at & or
    // #, and an empty one stays empty instead of turning into stars.
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:4000/bundles/music/1", "http://127.0.0.1:4000/bundles/music/1"},
        {"http://h/b/1?player=0123abcd&id=3&kind=jacket", "http://h/b/1?player=***&id=3&kind=jacket"},
        {"http://h/api?account=7&password=secret#top", "http://h/api?account=7&password=***#top"},
        {"http://h/api?player=&players=2&flag&&x=1", "http://h/api?player=&players=2&flag&&x=1"},
        {"http://h/api?", "http://h/api?"},
    };
    for (const auto& [address, logged] : cases)
        EXPECT_EQ(AddressForLog(address), logged) << address;

    // In a line of the log, each address of it, wherever it stands and whatever ends it.
    const std::pair<const char*, const char*> lines[] = {
        {"The asset bundle 'http://h/b/1.bundle?player=ab12&id=2' can't be loaded: 'http://h/c?player=cd34'",
         "The asset bundle 'http://h/b/1.bundle?player=***&id=2' can't be loaded: 'http://h/c?player=***'"},
        {"failed: http://h/a?password=pw\nnext http://h/a?player=ab\"",
         "failed: http://h/a?password=***\nnext http://h/a?player=***\""},
        {"the player=ab12 and ?players=2 &playerx=3", "the player=ab12 and ?players=2 &playerx=3"},
        {"http://h/a?player=", "http://h/a?player="},
    };
    // In running text a quote or a line break ends a value too, and player= without a ? or &
    // before it is left alone.
    for (const auto& [line, logged] : lines)
        EXPECT_EQ(TextForLog(line), logged) << line;
}
