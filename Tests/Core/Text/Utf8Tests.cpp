/*
 * Checks the conversion from UTF-8 to UTF-16, both into an array that grows and into a buffer of
 * fixed size.
 */
#include "Core/Text/Utf8.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

TEST(Utf8Test, ConvertsEveryLengthOfSequenceAndDropsAnIncompleteEnd)
{
    dynamic_array<std::uint16_t> units;
    // U+D7FF is the last code point before the surrogates and U+10FFFF the last of all. The lone
    // lead byte at the end is dropped without making the call fail.
    ASSERT_TRUE(Utf8ToUtf16Array("h\xC3\xA9\xED\x9F\xBF\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\xC3", units));
    EXPECT_THAT(units, ElementsAre(0x68, 0xE9, 0xD7FF, 0xD83D, 0xDE00, 0xDBFF, 0xDFFF));
}

TEST(Utf8Test, IllFormedTextGivesNothing)
{
    // Among them a lead byte where a trailing byte belongs, and the first and the last surrogate.
    for (const char* text : {"a\x80", "\xC1\xBF", "\xC3z", "\xC3\xC3", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xED\xBF\xBF",
                             "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF\x80\x80\x80\x80\x80"})
    {
        // Starts with one unit, so that an empty array afterwards shows that a failure clears it.
        dynamic_array<std::uint16_t> units = {1};
        EXPECT_FALSE(Utf8ToUtf16Array(text, units)) << testing::PrintToString(text);
        EXPECT_TRUE(units.empty());
    }
}

TEST(Utf8Test, StopsBeforeAPairThatDoesNotFit)
{
    std::uint16_t buffer[2] = {};
    std::span<std::uint16_t> target = buffer;
    std::string_view source = "a\xF0\x9F\x98\x80";

    EXPECT_EQ(ConvertUtf8ToUtf16(source, target), ConversionResult::TargetFull);
    // Only the a has been consumed. One unit is still free, but the emoji needs two, so its four
    // bytes stay in the source and no half pair is written.
    EXPECT_EQ(source.size(), 4u);
    EXPECT_EQ(target.size(), 1u);
    EXPECT_THAT(buffer, ElementsAre('a', 0));
}
