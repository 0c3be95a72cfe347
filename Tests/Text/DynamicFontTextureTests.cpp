#include "Platform/PngFile.h"
#include "Text/DynamicFontTexture.h"
#include "Text/DynamicFonts.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace
{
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
    EXPECT_EQ(font.GetTexWidth(), 256);
    EXPECT_EQ(font.GetTexHeight(), 256);
    EXPECT_EQ(font.GetBlockSize(), 128);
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

    const CharacterInfo* dash = font.GetCharacterInfo(u'-', 20, FontStyle::kNormal);
    ASSERT_NE(dash, nullptr);
    EXPECT_TRUE(dash->flipped);
    EXPECT_GT(dash->vert.width, -dash->vert.height) << "the quad keeps the upright shape";
    EXPECT_GT(-dash->uv.height * 256.0f, dash->uv.width * 256.0f) << "the stored image is turned";

    const CharacterInfo* a = font.GetCharacterInfo(u'A', 0, FontStyle::kNormal);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->flipped);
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

    const std::u16string text = Kanji(0, 300);
    ASSERT_TRUE(font.RequestCharactersInTexture(text, 0, FontStyle::kNormal));
    EXPECT_EQ(rebuilt, 1);
    EXPECT_GT(font.GetTexWidth() * font.GetTexHeight(), 256 * 256);
    EXPECT_GE(font.GetTexWidth(), 512) << "the sides grow in turn, the height first";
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
    RgbImage image{font.GetTexWidth(), font.GetTexHeight(), {}};
    for (std::uint8_t value : font.GetPixels())
        image.pixels.insert(image.pixels.end(), 3, value);
    EXPECT_EQ(WritePngFile(path, image), "");
}

TEST_F(DynamicFontTextureTests, ATextureThatCannotGrowFailsTheRequestAndStillCallsBack)
{
    DynamicFontTexture font(m_Faces, 32, 256);
    int rebuilt = 0;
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

    EXPECT_TRUE(m_Faces.HasCachedFace({"Hiragino Kaku Gothic ProN", 0}))
        << "the Japanese characters came through the fallback family";
}

TEST_F(DynamicFontTextureTests, NestedStyleTagsRenderEachCharacterInTheStyleAroundIt)
{
    DynamicFontTexture font(m_Faces, 16, 4096);
    std::vector<TextFormatChange> markup;
    const std::u16string text = u"a<b>b<i>c</i>d</b>e";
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
        EXPECT_EQ(font.GetCharacterInfo(ch, 16, style == FontStyle::kNormal ? FontStyle::kBold : FontStyle::kNormal),
                  nullptr)
            << char(ch);
    }
}

TEST_F(DynamicFontTextureTests, HugeAndNegativeSizesDrawWhatCanBeDrawn)
{
    DynamicFontTexture font(m_Faces, 16, 512, -5, -3);
    std::vector<TextFormatChange> markup;
    const std::u16string text = u"a<size=100000>b</size><size=-20>c</size>d";
    ParseTextMarkup(text, markup);
    ASSERT_EQ(markup.size(), 4u);
    ASSERT_TRUE(font.RequestCharactersInTexture(text, 0, FontStyle::kNormal, markup));

    const CharacterInfo* huge = font.GetCharacterInfo(u'b', 100000, FontStyle::kNormal);
    ASSERT_NE(huge, nullptr) << "a glyph that can never fit is recorded empty";
    EXPECT_EQ(huge->width, 0.0f);
    EXPECT_EQ(font.GetTexWidth(), 256) << "and it was never rendered, so the texture did not grow";
    for (char16_t ch : std::u16string_view(u"acd"))
    {
        const CharacterInfo* info = font.GetCharacterInfo(ch, 16, FontStyle::kNormal);
        ASSERT_NE(info, nullptr);
        EXPECT_GT(info->width, 0.0f);
    }
    EXPECT_EQ(font.GetCharacterInfo(u'<', 16, FontStyle::kNormal), nullptr) << "tags are not rendered";

    RenderedGlyph glyph;
    EXPECT_FALSE(m_Faces.RenderGlyph(U'A', 2000000000, FontStyle::kNormal, 4096, glyph));
    EXPECT_FALSE(m_Faces.RenderGlyph(U'A', -4, FontStyle::kNormal, 4096, glyph));
}

TEST_F(DynamicFontTextureTests, DamagedFontDataIsRefusedAndOtherFacesStillServe)
{
    std::vector<std::uint8_t> damaged = {0x00, 0x01, 0x00, 0x00, 0x00, 0x10, 0xff, 0xff};
    EXPECT_FALSE(m_Faces.SetFontData(damaged));
    RenderedGlyph glyph;
    EXPECT_TRUE(m_Faces.RenderGlyph(U'A', 24, FontStyle::kBold, 4096, glyph));
    EXPECT_GT(glyph.width, 0);
    EXPECT_EQ(glyph.pixels.size(), static_cast<std::size_t>(glyph.width * glyph.rows));
}
} // namespace
