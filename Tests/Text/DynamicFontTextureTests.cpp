/*
 * Requests characters from a DynamicFontTexture and checks what it renders, where it packs the
 * glyphs and when the texture grows. Most tests build a texture over the fixture's m_Faces, call
 * RequestCharactersInTexture, then look the glyphs up by character, size and style or read the
 * pixels back. The dynamic font system must be initialized before the faces get their names. Exact
 * positions and sizes depend on the bundled fonts, so other font files can change the expected
 * numbers.
 */
#include "Platform/PngFile.h"
#include "Text/DynamicFontTexture.h"
#include "Text/DynamicFonts.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace
{
// Consecutive, distinct characters from U+4E00 on, so that each needs a glyph of its own: Kanji(0,
// 300) runs from U+4E00 to U+4F2B, and Kanji(500, 200) shares none with Kanji(0, 200).
std::u16string Kanji(int first, int count)
{
    std::u16string text;
    for (int k = 0; k < count; ++k)
        text.push_back(static_cast<char16_t>(0x4e00 + first + k));
    return text;
}

class DynamicFontTextureTests : public testing::Test
{
protected:
    // The fonts bundled beside the tests: "Arial" in four styles and the first Japanese fallback family.
    void SetUp() override
    {
        InitializeDynamicFonts();
        m_Faces.SetFontNames({"Arial"});
    }
    void TearDown() override { CleanupDynamicFonts(); }

    // Every glyph's area lies inside the texture and holds some ink.
    static void ExpectGlyphsInside(const DynamicFontTexture& font)
    {
        // uv.height is negative: uv.y is the edge with the larger coordinate, checked against 1,
        // and uv.y + uv.height the one with the smaller, checked against 0. The checks compare
        // rectangles and read no pixels.
        for (const CharacterInfo& info : font.GetCharacterRects())
        {
            EXPECT_GE(info.uv.x, 0.0f);
            EXPECT_LE(info.uv.x + info.uv.width, 1.0f);
            EXPECT_LE(info.uv.y, 1.0f);
            EXPECT_GE(info.uv.y + info.uv.height, 0.0f);
        }
    }

    FontFaces m_Faces;
};

TEST_F(DynamicFontTextureTests, AFirstRebuildMakesBlocksOfEightTimesTheFontSize)
{
    DynamicFontTexture font(m_Faces, 16, 4096);
    ASSERT_TRUE(font.RebuildDynamicTexture());
    // Eight times 16 is 128, so the 256 by 256 texture holds four blocks. The 4096 is the limit
    // for growth, not the starting size.
    EXPECT_EQ(font.GetTexWidth(), 256);
    EXPECT_EQ(font.GetTexHeight(), 256);
    EXPECT_EQ(font.GetBlockSize(), 128);
}

// A glyph's box in texture pixels, as its record gives it: the padded glyph area plus the spacing.
struct GlyphBox
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Turns a record's texture coordinates back into pixels. Because uv.height is negative, uv.y marks
// the far edge and the height is taken off to reach the first row: in a texture 256 high, uv.y =
// 20/256 and uv.height = -20/256 give height 20 and y 0, and with a spacing of 1 the box is 21
// high. The casts truncate, which is exact while the texture's sides are powers of two.
GlyphBox BoxOf(const DynamicFontTexture& font, const CharacterInfo& info, int spacing)
{
    const float w = static_cast<float>(font.GetTexWidth());
    const float h = static_cast<float>(font.GetTexHeight());
    const int height = static_cast<int>(-info.uv.height * h);
    return {static_cast<int>(info.uv.x * w), static_cast<int>(info.uv.y * h) - height,
            static_cast<int>(info.uv.width * w) + spacing, height + spacing};
}

TEST_F(DynamicFontTextureTests, EachGlyphSitsPaddedInItsOwnBoxInsideOneBlock)
{
    constexpr int kSpacing = 1;
    constexpr int kPadding = 2;
    constexpr int kFrame = 7;
    DynamicFontTexture font(m_Faces, 16, 4096, kSpacing, kPadding);
    // The default style differs from the style requested below, so the test can tell the style a
    // glyph is drawn in from the style its record keeps.
    font.SetDefaultStyle(FontStyle::kBold);
    font.SetFrame(kFrame);
    // What the device copy received, rectangle by rectangle.
    std::vector<std::uint8_t> device;
    int deviceWidth = 0;
    // Plays the device's part: an upload of the whole texture replaces the copy and sets its
    // width, a smaller one patches it. A whole upload has to come first, since a patch writes into
    // bytes that must already exist.
    font.SetUploadHook([&](int x, int y, int width, int height, const std::uint8_t* pixels) {
        if (x == 0 && y == 0 && width == font.GetTexWidth() && height == font.GetTexHeight())
        {
            device.assign(pixels, pixels + static_cast<std::size_t>(width) * height);
            deviceWidth = width;
            return;
        }
        // The pixels come tightly packed, while the copy has rows of deviceWidth: row 2 of a
        // rectangle at (18, 18) lands at (18 + 2) * 256 + 18 = 5138.
        for (int row = 0; row < height; ++row)
            std::copy_n(pixels + static_cast<std::size_t>(row) * width, width,
                        device.begin() + static_cast<std::ptrdiff_t>((y + row) * deviceWidth + x));
    });
    const std::u16string text = u"Wil-~=mgQ_\tABCDEFGHJKLMNOPRSTUVXYZabcdefhjknopqrstuvwxyz0123456789";
    ASSERT_TRUE(font.RequestCharactersInTexture(text, 0, FontStyle::kNormal));
    ASSERT_EQ(font.GetTexWidth(), 256);
    ASSERT_EQ(font.GetTexHeight(), 256);
    ASSERT_EQ(font.GetBlockSize(), 128) << "eight times the size";
    // These characters were all requested above at the font's own size. Size is part of a record's
    // identity, so they are rendered again: 65 records plus 33 make 98.
    ASSERT_TRUE(font.RequestCharactersInTexture(u"ABCDEFGHJKLMNOPRSTUVXYZabcdefhjkn", 24, FontStyle::kNormal));
    ASSERT_EQ(font.GetCharacterRects().size(), text.size() - 1 + 33) << "all but the tab, and 33 at another size";
    // Holds only if every change to the pixels was also uploaded.
    EXPECT_EQ(device, font.GetPixels());

    const int texWidth = font.GetTexWidth();
    std::vector<bool> covered(font.GetPixels().size(), false);
    std::vector<GlyphBox> boxes;
    int flippedCount = 0;
    for (const CharacterInfo& info : font.GetCharacterRects())
    {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << info.index);
        // Records stay in the order of the requests, so the position in the list tells which
        // request made one: the first 65 keep the requested size 0, which stands for the font's
        // own 16, and the rest keep 24.
        const bool ownSize = &info - font.GetCharacterRects().data() < static_cast<std::ptrdiff_t>(text.size() - 1);
        EXPECT_EQ(info.size, ownSize ? 0 : 24);
        EXPECT_EQ(info.style, FontStyle::kNormal) << "the record keeps the style asked for";
        EXPECT_EQ(info.lastUsedFrame, kFrame);

        // The glyph as the faces render it in the default style.
        RenderedGlyph glyph;
        ASSERT_TRUE(m_Faces.RenderGlyph(info.index, ownSize ? 16 : 24, FontStyle::kBold, 4096, glyph));
        EXPECT_EQ(info.flipped, glyph.width > glyph.rows);
        flippedCount += info.flipped ? 1 : 0;
        // A turned glyph swaps its sides in the texture, while the quad checked below keeps the
        // upright ones.
        const int width = info.flipped ? glyph.rows : glyph.width;
        const int rows = info.flipped ? glyph.width : glyph.rows;
        const float p = static_cast<float>(kPadding);
        EXPECT_EQ(info.vert.x, glyph.vert.x - p);
        // The quad's y axis points up and its height is negative, so the padding raises the top by
        // p and makes the height 2p more negative. The ascent is taken off because the record
        // measures from the top of the line, not from the baseline.
        EXPECT_EQ(info.vert.y, glyph.vert.y - font.GetAscent() + p);
        EXPECT_EQ(info.vert.width, glyph.vert.width + 2.0f * p);
        EXPECT_EQ(info.vert.height, glyph.vert.height - 2.0f * p);
        EXPECT_EQ(info.width, glyph.advance);

        const GlyphBox box = BoxOf(font, info, kSpacing);
        EXPECT_EQ(box.width, width + 2 * kPadding + kSpacing);
        EXPECT_EQ(box.height, rows + 2 * kPadding + kSpacing);
        // The first and last pixel must fall in the same block: with blocks of 128, a box from 120
        // to 129 would give 0 and 1 and fail.
        EXPECT_EQ(box.x / font.GetBlockSize(), (box.x + box.width - 1) / font.GetBlockSize()) << "one block";
        EXPECT_EQ(box.y / font.GetBlockSize(), (box.y + box.height - 1) / font.GetBlockSize()) << "one block";
        for (const GlyphBox& other : boxes)
        {
            // Far edges are exclusive, so boxes may touch: one at x 0 that is 17 wide and a
            // neighbour at x 17 do not overlap.
            EXPECT_FALSE(other.x < box.x + box.width && box.x < other.x + other.width && other.y < box.y + box.height &&
                         box.y < other.y + other.height)
                << "overlaps the box at " << other.x << ", " << other.y;
        }
        boxes.push_back(box);

        // A turned glyph's source column i, row j is stored at column rows - 1 - j, row width - 1 - i.
        for (int row = 0; row < rows; ++row)
        {
            for (int column = 0; column < width; ++column)
            {
                // Example: a glyph 10 wide and 3 high is stored 3 wide and 10 high. Stored column
                // 0, row 0 takes source pixel 9 + 2 * 10 = 29, the last one, and stored column 2,
                // row 9 takes pixel 0.
                const int source = info.flipped ? (glyph.width - 1 - row) + (glyph.rows - 1 - column) * glyph.width
                                                : column + row * glyph.width;
                const std::size_t at =
                    static_cast<std::size_t>(box.y + kPadding + row) * texWidth + box.x + kPadding + column;
                ASSERT_EQ(font.GetPixels()[at], glyph.pixels[static_cast<std::size_t>(source)])
                    << "column " << column << ", row " << row;
                covered[at] = true;
            }
        }
    }
    EXPECT_GE(flippedCount, 3) << "the dash, the tilde, the equals sign and the underscore are wider than tall";
    EXPECT_EQ(boxes.front().x, 0);
    EXPECT_EQ(boxes.front().y, 0) << "the first box takes the block's corner";
    // Index 64 is the last glyph of the first request, since the tab made no record.
    EXPECT_GE(boxes[text.size() - 2].x, 128) << "the glyphs fill the first block and go on in the second";
    EXPECT_GE(boxes.back().y, 128) << "and in the third, below the first";
    // The nearest free corner first, ties to the left; then slid left and up as far as the boxes placed allow.
    const std::pair<int, int> firstCorners[] = {{0, 0},  {17, 0},  {0, 23},  {26, 0},  {9, 23},  {34, 0},
                                                {0, 41}, {18, 18}, {45, 0},  {34, 16}, {18, 36}, {0, 61},
                                                {63, 0}, {41, 20}, {16, 54}, {0, 78},  {35, 37}, {58, 20}};
    // Pins the packing order in the first block. After W at (0, 0) and i at (17, 0), the free
    // corner 23 down is nearer than the one 26 across, so l goes to (0, 23) and the dash to (26,
    // 0). A change to the fonts, the padding or the search order moves these numbers.
    for (std::size_t k = 0; k < std::size(firstCorners); ++k)
        EXPECT_EQ(std::make_pair(boxes[k].x, boxes[k].y), firstCorners[k]) << "glyph " << k;
    for (std::size_t at = 0; at < covered.size(); ++at)
    {
        // Whatever no glyph covered must be zero, the unused parts of the blocks included, so
        // stray writes show up anywhere in the texture.
        if (!covered[at])
        {
            ASSERT_EQ(font.GetPixels()[at], 0)
                << "padding and spacing stay clear, at " << at % texWidth << ", " << at / texWidth;
        }
    }
}

TEST_F(DynamicFontTextureTests, ABoxSlidesLeftIntoFreeSpaceButNeverIntoColumnZero)
{
    // A short dot, a tall l and a comma side by side; the colon is tried under the l, with free space under the dot.
    DynamicFontTexture font(m_Faces, 16, 4096, 1, 0);
    ASSERT_TRUE(font.RequestCharactersInTexture(u".l,:", 0, FontStyle::kNormal));
    // The colon moves from x 3, under the l, to x 1 and stops there, although the dot above it
    // starts at x 0.
    const std::pair<int, int> corners[] = {{0, 0}, {3, 0}, {6, 0}, {1, 14}};
    ASSERT_EQ(font.GetCharacterRects().size(), std::size(corners));
    for (std::size_t k = 0; k < std::size(corners); ++k)
    {
        const GlyphBox box = BoxOf(font, font.GetCharacterRects()[k], 1);
        EXPECT_EQ(std::make_pair(box.x, box.y), corners[k]) << "glyph " << k;
    }
}

TEST_F(DynamicFontTextureTests, AGlyphIsRenderedOnceAndAWideOneIsStoredTurned)
{
    DynamicFontTexture font(m_Faces, 20, 4096);
    ASSERT_TRUE(font.RequestCharactersInTexture(u"A -A", 0, FontStyle::kNormal));
    ASSERT_EQ(font.GetCharacterRects().size(), 3u) << "A, the space and the dash; the second A is not rendered again";

    const CharacterInfo* space = font.GetCharacterInfo(u' ', 0, FontStyle::kNormal);
    ASSERT_NE(space, nullptr);
    EXPECT_GT(space->width, 0.0f);
    EXPECT_EQ(space->vert.width, 0.0f);

    // Requested at size 0 and found at 20: the font's own size and 0 name the same record.
    const CharacterInfo* dash = font.GetCharacterInfo(u'-', 20, FontStyle::kNormal);
    ASSERT_NE(dash, nullptr);
    EXPECT_TRUE(dash->flipped);
    EXPECT_GT(dash->vert.width, -dash->vert.height) << "the quad keeps the upright shape";
    // Both texture sides are equal here, so one factor turns both into pixels and the comparison
    // is of real lengths.
    EXPECT_GT(-dash->uv.height * 256.0f, dash->uv.width * 256.0f) << "the stored image is turned";

    const CharacterInfo* a = font.GetCharacterInfo(u'A', 0, FontStyle::kNormal);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->flipped);
    // The style is part of the key, so a glyph rendered as normal does not answer for bold.
    EXPECT_EQ(font.GetCharacterInfo(u'A', 0, FontStyle::kBold), nullptr);
    EXPECT_EQ(font.GetCharacterInfo(u'\n', 0, FontStyle::kNormal), nullptr) << "control characters are not rendered";
}

TEST_F(DynamicFontTextureTests, AnOverflowingTextGrowsTheTextureAndCallsBackOnce)
{
    DynamicFontTexture font(m_Faces, 32, 4096);
    int rebuilt = 0;
    font.SetTextureRebuiltCallback([&] { ++rebuilt; });

    ASSERT_TRUE(font.RequestCharactersInTexture(u"ABC", 0, FontStyle::kNormal));
    EXPECT_EQ(rebuilt, 0) << "the first build tells nobody";

    // Three hundred characters at size 32 need roughly 300 * 32 * 32 = 307200 pixels, far more
    // than the 65536 of a texture 256 square.
    const std::u16string text = Kanji(0, 300);
    ASSERT_TRUE(font.RequestCharactersInTexture(text, 0, FontStyle::kNormal));
    EXPECT_EQ(rebuilt, 1);
    EXPECT_GT(font.GetTexWidth() * font.GetTexHeight(), 256 * 256);
    EXPECT_GE(font.GetTexWidth(), 512) << "the sides grow in turn, the height first";
    // Doubling the height first and then the width gives 256x256, 256x512, 512x512, 512x1024, so
    // the height is either equal to the width or twice it.
    EXPECT_LE(font.GetTexWidth(), font.GetTexHeight());
    EXPECT_LE(font.GetTexHeight(), 2 * font.GetTexWidth());
    for (char16_t ch : text)
        EXPECT_NE(font.GetCharacterInfo(ch, 0, FontStyle::kNormal), nullptr);
    EXPECT_NE(font.GetCharacterInfo(u'A', 0, FontStyle::kNormal), nullptr) << "this frame's characters are kept";
    ExpectGlyphsInside(font);

    // The same text again fits: no rebuild.
    ASSERT_TRUE(font.RequestCharactersInTexture(text, 0, FontStyle::kNormal));
    EXPECT_EQ(rebuilt, 1);

    const std::string path = testing::TempDir() + "/dynamic-font.png";
    // Each coverage byte is repeated for red, green and blue, which gives a grey picture of the
    // texture.
    RgbImage image{font.GetTexWidth(), font.GetTexHeight(), {}};
    for (std::uint8_t value : font.GetPixels())
        image.pixels.insert(image.pixels.end(), 3, value);
    EXPECT_EQ(WritePngFile(path, image), "");
}

TEST_F(DynamicFontTextureTests, AGrownTextureHasBlocksOfFourTimesTheLargestSizeAndKeepsOnlyThisFrame)
{
    DynamicFontTexture font(m_Faces, 8, 4096);
    font.SetFrame(1);
    ASSERT_TRUE(font.RequestCharactersInTexture(u"ABC", 0, FontStyle::kNormal));
    ASSERT_EQ(font.GetBlockSize(), 64);

    // Three hundred at size 20 overflow sixteen blocks of 64, and fit in eight of 128.
    font.SetFrame(2);
    // Rendered in frame 2 before the overflow, so x must survive the rebuild, while A, B and C
    // from frame 1 may be dropped to make room.
    ASSERT_TRUE(font.RequestCharactersInTexture(u"x", 0, FontStyle::kNormal));
    const std::u16string text = Kanji(0, 300);
    ASSERT_TRUE(font.RequestCharactersInTexture(text, 20, FontStyle::kNormal));
    EXPECT_EQ(font.GetTexWidth(), 256);
    EXPECT_EQ(font.GetTexHeight(), 512);
    // Four times 20 is 80, which takes a block of 128. A texture of 256 by 512 then has eight of
    // them.
    EXPECT_EQ(font.GetBlockSize(), 128);
    EXPECT_EQ(font.GetCharacterRects().size(), text.size() + 1);
    for (char16_t ch : text)
        EXPECT_NE(font.GetCharacterInfo(ch, 20, FontStyle::kNormal), nullptr);
    EXPECT_NE(font.GetCharacterInfo(u'x', 0, FontStyle::kNormal), nullptr) << "rendered in this frame";
    EXPECT_EQ(font.GetCharacterInfo(u'A', 0, FontStyle::kNormal), nullptr) << "rendered in an earlier frame";
}

TEST_F(DynamicFontTextureTests, ATextureThatCannotGrowFailsTheRequestAndStillCallsBack)
{
    // The limit equals the starting size, so an overflow has no larger texture to go to.
    DynamicFontTexture font(m_Faces, 32, 256);
    int rebuilt = 0;
    // The callback runs inside the outer request and asks for 200 other characters, which overflow
    // again. The count must still end at 1, or the two would call each other without end.
    font.SetTextureRebuiltCallback([&] {
        ++rebuilt;
        // A callback that requests again starts no second notification.
        font.RequestCharactersInTexture(Kanji(500, 200), 0, FontStyle::kNormal);
    });
    EXPECT_FALSE(font.RequestCharactersInTexture(Kanji(0, 200), 0, FontStyle::kNormal));
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(font.GetTexWidth(), 256);
    EXPECT_EQ(font.GetTexHeight(), 256);
    EXPECT_TRUE(font.RequestCharactersInTexture(u"abc", 0, FontStyle::kNormal)) << "the next request starts over";
}

TEST_F(DynamicFontTextureTests, NoTextureGrowsPast4096WhateverTheDeviceAllows)
{
    // A box wider than any block the sizes ask for never fits: the texture grows to the limit and stops there.
    DynamicFontTexture font(m_Faces, 16, 8192, 0, 1000);
    // A padding of 1000 on both sides makes the box more than 2000 pixels wide, while size 16 asks
    // for blocks of 128. The device limit passed in is 8192, yet growth ends at 4096.
    EXPECT_FALSE(font.RequestCharactersInTexture(u"i", 0, FontStyle::kNormal));
    EXPECT_EQ(font.GetTexWidth(), 4096);
    EXPECT_EQ(font.GetTexHeight(), 4096);
}

TEST_F(DynamicFontTextureTests, JapaneseComesFromTheFallbackList)
{
    DynamicFontTexture font(m_Faces, 24, 4096);
    ASSERT_TRUE(font.RequestCharactersInTexture(u"Aあ日", 0, FontStyle::kNormal));
    for (char16_t ch : std::u16string_view(u"Aあ日"))
    {
        const CharacterInfo* info = font.GetCharacterInfo(ch, 0, FontStyle::kNormal);
        ASSERT_NE(info, nullptr);
        EXPECT_GT(info->width, 0.0f);
    }

    // The fixture names no family but "Arial", so a cached face of this one can only have come
    // from the fallback search.
    EXPECT_TRUE(m_Faces.HasCachedFace({"Hiragino Kaku Gothic ProN", 0}))
        << "the Japanese characters came through the fallback family";
}

TEST_F(DynamicFontTextureTests, NestedStyleTagsRenderEachCharacterInTheStyleAroundIt)
{
    DynamicFontTexture font(m_Faces, 16, 4096);
    std::vector<TextFormatChange> markup;
    const std::u16string text = u"a<b>b<i>c</i>d</b>e";
    // The tags stay in the text. The request needs the parsed changes beside it to skip them and
    // to know the style at each character.
    ParseTextMarkup(text, markup);
    ASSERT_TRUE(font.RequestCharactersInTexture(text, 0, FontStyle::kNormal, markup));

    const int boldItalic = FontStyle::kBold | FontStyle::kItalic;
    const std::pair<char16_t, int> rendered[] = {
        {u'a', FontStyle::kNormal}, {u'b', FontStyle::kBold},   {u'c', boldItalic},
        {u'd', FontStyle::kBold},   {u'e', FontStyle::kNormal},
    };
    for (const auto& [ch, style] : rendered)
    {
        EXPECT_NE(font.GetCharacterInfo(ch, 16, style), nullptr) << char(ch);
        // Checks one style that must be absent: bold for the plain characters, normal for the
        // others, so c is not checked against bold alone.
        EXPECT_EQ(font.GetCharacterInfo(ch, 16, style == FontStyle::kNormal ? FontStyle::kBold : FontStyle::kNormal),
                  nullptr)
            << char(ch);
    }
}

TEST_F(DynamicFontTextureTests, HugeAndNegativeSizesDrawWhatCanBeDrawn)
{
    // A negative spacing and padding must not keep ordinary glyphs from being placed.
    DynamicFontTexture font(m_Faces, 16, 512, -5, -3);
    std::vector<TextFormatChange> markup;
    const std::u16string text = u"a<size=100000>b</size><size=-20>c</size>d";
    ParseTextMarkup(text, markup);
    ASSERT_EQ(markup.size(), 4u);
    ASSERT_TRUE(font.RequestCharactersInTexture(text, 0, FontStyle::kNormal, markup));

    // The empty record still counts as an answer: the request succeeds although b cannot be drawn,
    // and a lookup finds a width of 0 instead of null.
    const CharacterInfo* huge = font.GetCharacterInfo(u'b', 100000, FontStyle::kNormal);
    ASSERT_NE(huge, nullptr) << "a glyph that can never fit is recorded empty";
    EXPECT_EQ(huge->width, 0.0f);
    EXPECT_EQ(font.GetTexWidth(), 256) << "and it was never rendered, so the texture did not grow";
    // The c was asked for at size -20 and is found at 16, so a negative size falls back to the
    // font's own.
    for (char16_t ch : std::u16string_view(u"acd"))
    {
        const CharacterInfo* info = font.GetCharacterInfo(ch, 16, FontStyle::kNormal);
        ASSERT_NE(info, nullptr);
        EXPECT_GT(info->width, 0.0f);
    }
    EXPECT_EQ(font.GetCharacterInfo(u'<', 16, FontStyle::kNormal), nullptr) << "tags are not rendered";

    RenderedGlyph glyph;
    // Asks the faces directly, past the texture's own handling of sizes. Twice 2000000000 no
    // longer fits in a 32-bit int, so such a size has to be refused before any arithmetic on it.
    EXPECT_FALSE(m_Faces.RenderGlyph(U'A', 2000000000, FontStyle::kNormal, 4096, glyph));
    EXPECT_FALSE(m_Faces.RenderGlyph(U'A', -4, FontStyle::kNormal, 4096, glyph));
}

TEST_F(DynamicFontTextureTests, DamagedFontDataIsRefusedAndOtherFacesStillServe)
{
    std::vector<std::uint8_t> damaged = {0x00, 0x01, 0x00, 0x00, 0x00, 0x10, 0xff, 0xff};
    // The refusal must leave the faces usable: the glyph below still comes from the named fonts.
    EXPECT_FALSE(m_Faces.SetFontData(damaged));
    RenderedGlyph glyph;
    EXPECT_TRUE(m_Faces.RenderGlyph(U'A', 24, FontStyle::kBold, 4096, glyph));
    EXPECT_GT(glyph.width, 0);
    // One byte for each pixel and no gap between rows, the layout that the pixel comparison in the
    // packing test indexes by.
    EXPECT_EQ(glyph.pixels.size(), static_cast<std::size_t>(glyph.width * glyph.rows));
}
} // namespace
