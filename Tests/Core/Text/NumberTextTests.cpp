/*
 * Checks the conversions between text and numbers at their edges: where parsing stops, what
 * happens to values out of range, and how version texts are packed.
 */
#include "Core/Text/NumberText.h"

#include <gmock/gmock.h>

#include <climits>
#include <cmath>

TEST(NumberTextTest, IntegersStopAtOtherCharactersAndSaturate)
{
    EXPECT_EQ(StringToInt(" -12px"), -12);
    EXPECT_EQ(StringToInt("none"), 0);
    // This is 2^32 + 1, which would wrap round to 1 in 32 bits.
    EXPECT_EQ(StringToInt("4294967297"), INT_MAX);
    EXPECT_EQ(IntToString(INT_MIN), "-2147483648");
    EXPECT_EQ(IntToString(0), "0");
    EXPECT_EQ(StringToInt(IntToString(INT_MAX)), INT_MAX);
}

TEST(NumberTextTest, FloatsAreOnlySignDigitsAndPoint)
{
    const struct
    {
        const char* text;
        float value;
        // How many characters were used: 12.5e3 stops at the e after 4, and a leading space, which
        // StringToInt skips, stops this parser at 0.
        int consumed;
    } cases[] = {{"12.5e3", 12.5f, 4}, {"-", -0.0f, 1}, {"+.25", 0.25f, 4},
                 {"-3.", -3, 3},       {" 1", 0, 0},    {"+-1", 0, 1}};

    for (const auto& [text, value, consumed] : cases)
    {
        int count = -1;
        const float result = SimpleStringToFloat(text, &count);
        EXPECT_EQ(result, value) << text;
        // -0 and 0 compare equal, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(result), std::signbit(value)) << text;
        EXPECT_EQ(count, consumed) << text;
    }
}

TEST(NumberTextTest, HexTextCutShortIsNotReadPastItsEnd)
{
    std::uint8_t bytes[2];
    EXPECT_TRUE(HexStringToBytes("0aff", bytes));
    EXPECT_THAT(bytes, testing::ElementsAre(0x0A, 0xFF));
    // The view ends after 9bf: the first pair is converted, the lone digit fails, and the second
    // byte, 0xFF until now, becomes 0.
    EXPECT_FALSE(HexStringToBytes(std::string_view("9bff", 3), bytes));
    EXPECT_THAT(bytes, testing::ElementsAre(0x9B, 0));
}

TEST(NumberTextTest, VersionsPackOneDigitToANibble)
{
    // Two digits hold the major version, then one each the minor, the patch and the kind of
    // release, and three the release number. So 4.2.0f4 gives 04, 2, 0, 8 and 004, and 1234 is cut
    // to 123. A missing or unknown letter counts as f, which is 8.
    const std::pair<std::string_view, std::uint32_t> cases[] = {
        {"4.2.0f4", 0x04208004},  {"1.6.0", 0x01608000},
        {"3.5.3a1", 0x03534001},  {"4.1.0B1234", 0x04106123},
        {"4.1.0d12", 0x04102012}, {"4.1.0p2", 0x04100002},
        {"12.1", 0x12108000},     {"4.", 0x04008000},
        {"4.2.", 0x04208000},     {"", 0},
        {"4.3.1r2", 0x04318002},  {"4.3.1F2", 0x04318002},
    };
    for (const auto& [text, version] : cases)
        EXPECT_EQ(GetNumericVersion(text), version) << text;
}
