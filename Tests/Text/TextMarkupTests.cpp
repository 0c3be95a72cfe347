/*
 * Checks how markup text becomes a flat list of format records, and how a colour value alone
 * becomes an RGBA colour. Most tests pass a short text through one helper and compare the records'
 * positions, flags and values with hand-counted ones. A pair of tags gives an opening and a
 * closing record, and an empty list means that the text holds no markup in force. Colour values
 * are also tested directly, since a bad one gives opaque white instead of an error.
 */
#include "Text/TextMarkup.h"

#include <gmock/gmock.h>

namespace
{
using namespace TextFormatFlags;

// Records hold positions, not characters, so a test that cuts a tag back out of its text must keep
// that text itself.
std::vector<TextFormatChange> Parse(std::u16string_view text)
{
    std::vector<TextFormatChange> records;
    ParseTextMarkup(text, records);
    return records;
}

TEST(TextMarkupTests, ColourValuesInEveryFormGiveTheirColour)
{
    struct Case
    {
        std::u16string_view value;
        ColorRGBA color;
    };
    // Three or four digits are doubled: "#ff00" reads as ff, ff, 00, 00 and so has alpha 0, while
    // "#ff0" has no alpha digit and gets 255.
    const Case cases[] = {
        {u"#f00", {255, 0, 0, 255}},
        {u"#ff0000", {255, 0, 0, 255}},
        {u"red", {255, 0, 0, 255}},
        {u"RED", {255, 0, 0, 255}},
        {u"#ff000080", {255, 0, 0, 0x80}},
        {u"#ff00", {255, 255, 0, 0}},
        {u"#ff0", {255, 255, 0, 255}},
        {u"#AbCdEf", {0xab, 0xcd, 0xef, 255}},
        {u"red ", {255, 255, 255, 255}},
        {u"#12", {255, 255, 255, 255}},
        {u"nocolour", {255, 255, 255, 255}},
        {u"lightblue", {0xad, 0xd8, 0xe6, 255}},
        // A unit whose low byte is a letter of a name is not that letter.
        {u"\u0172ed", {255, 255, 255, 255}},
    };
    // The message narrows each code unit to a char, so a failure of the last case, U+0172 followed
    // by "ed", prints as "red".
    for (const Case& c : cases)
        EXPECT_EQ(ParseMarkupColor(c.value), c.color) << std::string(c.value.begin(), c.value.end());
}

TEST(TextMarkupTests, EveryColourNameGivesItsColour)
{
    struct Case
    {
        std::u16string_view name;
        ColorRGBA color;
    };
    // Some names share a colour, as cyan and aqua do, and "lime" is the full green while "green"
    // is half as bright. The "white" row can't tell a match from the fallback, which is the same
    // colour.
    const Case cases[] = {
        {u"red", {0xff, 0x00, 0x00, 0xff}},       {u"cyan", {0x00, 0xff, 0xff, 0xff}},
        {u"blue", {0x00, 0x00, 0xff, 0xff}},      {u"darkblue", {0x00, 0x00, 0xa0, 0xff}},
        {u"lightblue", {0xad, 0xd8, 0xe6, 0xff}}, {u"purple", {0x80, 0x00, 0x80, 0xff}},
        {u"yellow", {0xff, 0xff, 0x00, 0xff}},    {u"lime", {0x00, 0xff, 0x00, 0xff}},
        {u"fuchsia", {0xff, 0x00, 0xff, 0xff}},   {u"white", {0xff, 0xff, 0xff, 0xff}},
        {u"aqua", {0x00, 0xff, 0xff, 0xff}},      {u"silver", {0xc0, 0xc0, 0xc0, 0xff}},
        {u"grey", {0x80, 0x80, 0x80, 0xff}},      {u"black", {0x00, 0x00, 0x00, 0xff}},
        {u"orange", {0xff, 0xa5, 0x00, 0xff}},    {u"brown", {0xa5, 0x2a, 0x2a, 0xff}},
        {u"maroon", {0x80, 0x00, 0x00, 0xff}},    {u"green", {0x00, 0x80, 0x00, 0xff}},
        {u"olive", {0x80, 0x80, 0x00, 0xff}},     {u"navy", {0x00, 0x00, 0x80, 0xff}},
        {u"teal", {0x00, 0x80, 0x80, 0xff}},      {u"magenta", {0xff, 0x00, 0xff, 0xff}},
    };
    for (const Case& c : cases)
    {
        const std::u16string text = u"<color=" + std::u16string(c.name) + u">x</color>";
        const auto records = Parse(text);
        ASSERT_EQ(records.size(), 2u) << std::string(c.name.begin(), c.name.end());
        EXPECT_EQ(records[0].color, c.color) << std::string(c.name.begin(), c.name.end());
        // A name is the whole value: one letter more or less is no colour.
        EXPECT_EQ(ParseMarkupColor(std::u16string(c.name) + u"x"), (ColorRGBA{255, 255, 255, 255}));
        // This holds only while no name is another name plus one letter; adding such a pair to the
        // table would fail here.
        EXPECT_EQ(ParseMarkupColor(c.name.substr(0, c.name.size() - 1)), (ColorRGBA{255, 255, 255, 255}))
            << std::string(c.name.begin(), c.name.end());
    }
}

TEST(TextMarkupTests, NestedTagsGiveOpeningAndClosingRecordsInTextOrder)
{
    const std::u16string text = u"a<b>bold <color=#00ff00>green</color></b> <size=20>big</size>";
    const auto records = Parse(text);
    ASSERT_EQ(records.size(), 6u);
    // Positions count code units from 0 and include the brackets: 'a' is at 0, so "<b>" starts at
    // 1 and is 3 long.
    EXPECT_EQ(records[0].start, 1);
    EXPECT_EQ(records[0].length, 3);
    EXPECT_EQ(records[0].flags, kBold);
    EXPECT_EQ(records[1].flags, kColor);
    EXPECT_EQ(records[1].color, (ColorRGBA{0, 255, 0, 255}));
    EXPECT_EQ(text.substr(records[1].start, records[1].length), u"<color=#00ff00>");
    EXPECT_EQ(records[2].flags, kColor | kClosing);
    EXPECT_EQ(records[3].flags, kBold | kClosing);
    EXPECT_EQ(records[4].size, 20);
    EXPECT_EQ(records[5].flags, kSize | kClosing);
    // A closing record carries no value; the size to return to must come from the records around
    // it.
    EXPECT_EQ(records[5].size, 0);
    EXPECT_EQ(text.substr(records[5].start, records[5].length), u"</size>");

    const auto material = Parse(u"<material=3>m</material>");
    ASSERT_EQ(material.size(), 2u);
    EXPECT_EQ(material[0].flags, kMaterial);
    EXPECT_EQ(material[0].materialIndex, 3);
    EXPECT_EQ(material[1].flags, kMaterial | kClosing);
}

// One fault drops every record, also those of sound tags before it. In "<quad></quad>" the quad
// has already closed itself, so the closing tag has nothing to close.
TEST(TextMarkupTests, BadNestingTurnsTheMarkupOfTheTextOff)
{
    for (std::u16string_view text : {u"<b><i>x</b></i>", u"<b>never closed", u"x</i>", u"<x>ab</x>", u"<quad></quad>"})
        EXPECT_TRUE(Parse(text).empty()) << std::string(text.begin(), text.end());
}

TEST(TextMarkupTests, UnknownTagsAndStrayBracketsAreText)
{
    const auto records = Parse(u"<u>under</u> <b>x</b> <");
    ASSERT_EQ(records.size(), 2u);
    // The unknown pair takes units 0 to 11 and a space is at 12, so "<b>" starts at 13. Neither
    // that pair nor the last '<' switches the markup off.
    EXPECT_EQ(records[0].start, 13);
    EXPECT_TRUE(Parse(u"<").empty());
    EXPECT_TRUE(Parse(u"<bold>x</bold>").empty());
    // A closing tag takes no value, so "</color=red>" closes nothing and the colour stays open.
    EXPECT_TRUE(Parse(u"<color=red>x</color=red>").empty());
    // A tag opens with '<' only; after a name other than "quad" a space is no end of it.
    EXPECT_TRUE(Parse(u"ab>c</b>").empty());
    EXPECT_TRUE(Parse(u"<b >x</b>").empty());
}

TEST(TextMarkupTests, ATagsValueStartsAtItsEqualsSignAndRunsToItsBracket)
{
    // A bare colour tag reads no value: it covers its name alone and gives white.
    const auto bare = Parse(u"<color>x</color>");
    ASSERT_EQ(bare.size(), 2u);
    EXPECT_EQ(bare[0].length, 7);
    EXPECT_EQ(bare[0].color, (ColorRGBA{255, 255, 255, 255}));
    // The space belongs to the value, which then names no colour.
    const auto spaced = Parse(u"<color=red >x</color>");
    ASSERT_EQ(spaced.size(), 2u);
    EXPECT_EQ(spaced[0].color, (ColorRGBA{255, 255, 255, 255}));
    // A '<' inside a value is part of the value; the scan goes on after the tag.
    const auto inner = Parse(u"<size=<b>x</size>");
    // The value is "<b" and ends at the first '>'. Were "<b>" read as a tag too, it would stay
    // open and leave no records at all.
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(inner[0].flags, kSize);
    // An attribute name needs its '=': "size" inside "sizex" is none, the "x" after it is.
    const auto word = Parse(u"<quad sizex=0.25>");
    ASSERT_EQ(word.size(), 2u);
    // kSize would be set here if "size" had been found inside "sizex".
    EXPECT_EQ(word[0].flags, kQuad);
    EXPECT_EQ(word[0].quadX, 0.25f);
}

TEST(TextMarkupTests, BoldWithAValueCoversOnlyUpToTheEqualsSign)
{
    const std::u16string text = u"<b=1>x</b>";
    const auto records = Parse(text);
    ASSERT_EQ(records.size(), 2u);
    // The record covers "<b=" and leaves "1>" outside it, yet the tag still pairs with "</b>".
    EXPECT_EQ(records[0].length, 3);
}

TEST(TextMarkupTests, AQuadCarriesItsAttributesAndClosesItself)
{
    const auto records = Parse(u"<quad material=2 x=0.5 y=0 width=0.5 height=0.5> after");
    ASSERT_EQ(records.size(), 2u);
    // Only material, size and colour add a flag of their own; x, y, width and height just fill
    // their fields.
    EXPECT_EQ(records[0].flags, kQuad | kMaterial);
    EXPECT_EQ(records[0].materialIndex, 2);
    EXPECT_EQ(records[0].quadX, 0.5f);
    EXPECT_EQ(records[0].quadY, 0.0f);
    EXPECT_EQ(records[0].quadWidth, 0.5f);
    EXPECT_EQ(records[0].quadHeight, 0.5f);
    EXPECT_EQ(records[0].length, 48);
    EXPECT_EQ(records[1].flags, kQuad | kMaterial | kClosing);
    // The closing record repeats the opening flags but covers no text, as a quad has no closing
    // tag to hide.
    EXPECT_EQ(records[1].length, 0);

    // Numbers are read as the C library reads them: leading white space and a plus sign are skipped.
    const auto plusAndSpace = Parse(u"<quad x=+0.25 y=\t0.75 width=-0.5>");
    ASSERT_EQ(plusAndSpace.size(), 2u);
    EXPECT_EQ(plusAndSpace[0].quadX, 0.25f);
    EXPECT_EQ(plusAndSpace[0].quadY, 0.75f);
    EXPECT_EQ(plusAndSpace[0].quadWidth, -0.5f);

    const auto bad = Parse(u"<quad x=abc y=inf size=-4 color=blue>");
    ASSERT_EQ(bad.size(), 2u);
    // A flag tells that the attribute was given, not that its value was usable: size=-4 sets kSize
    // although the size becomes 0.
    EXPECT_EQ(bad[0].flags, kQuad | kSize | kColor);
    EXPECT_EQ(bad[0].quadX, 0.0f);
    EXPECT_EQ(bad[0].quadY, 0.0f) << "a number that is not finite keeps the field";
    EXPECT_EQ(bad[0].size, 0) << "a negative size is 0";
    EXPECT_EQ(bad[0].color, (ColorRGBA{0, 0, 255, 255}));
}

TEST(TextMarkupTests, ValuesKeepTheirOuterCharactersUnlessTheyAreMatchingQuotes)
{
    struct Case
    {
        std::u16string_view text;
        int size;
    };
    // Mismatched quotes stay in the value, so "9' starts with a non-digit and reads as 0. A number
    // too large for an int stops at its maximum.
    const Case cases[] = {
        {u"<size=101>x</size>", 101},
        {u"<size=\"24\">x</size>", 24},
        {u"<size='7'>x</size>", 7},
        {u"<size=\"9'>x</size>", 0},
        {u"<size= +12>x</size>", 12},
        {u"<size=-30>x</size>", 0},
        {u"<size=99999999999999>x</size>", 2147483647},
        {u"<size=>x</size>", 0},
    };
    for (const Case& c : cases)
    {
        const auto records = Parse(c.text);
        // An unusable value does not undo the tag: both records are still there.
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].size, c.size) << std::string(c.text.begin(), c.text.end());
    }
    const auto quoted = Parse(u"<color=\"red\">x</color>");
    ASSERT_EQ(quoted.size(), 2u);
    // With its quotes left on, the value would name no colour and give white.
    EXPECT_EQ(quoted[0].color, (ColorRGBA{255, 0, 0, 255}));
}

TEST(TextMarkupTests, NamesMatchOnWholeCodeUnits)
{
    // U+0162 has the low byte 'b'; it is no bold tag.
    EXPECT_TRUE(Parse(u"<\u0162>x</\u0162>").empty());
    EXPECT_EQ(Parse(u"<B>x</b>").size(), 2u);
    const auto upper = Parse(u"<SIZE=20>x</SiZe>");
    // The two tags pair although their letters differ in case.
    ASSERT_EQ(upper.size(), 2u);
    EXPECT_EQ(upper[0].size, 20);
}

// Other tags left open switch the markup off, but a quad needs no partner, so even a cut-off one
// gives its two records.
TEST(TextMarkupTests, AnUnterminatedQuadEndsAtTheEndOfTheText)
{
    for (std::u16string_view text : {u"<quad x=1 y=2", u"ab<quad color=", u"<quad "})
    {
        const auto records = Parse(text);
        ASSERT_EQ(records.size(), 2u) << std::string(text.begin(), text.end());
        // The record must not reach past the text: "ab<quad color=" starts at 2 and is 12 long,
        // which makes 14, the text's length.
        EXPECT_EQ(records[0].start + records[0].length, static_cast<int>(text.size()));
    }
}
} // namespace
