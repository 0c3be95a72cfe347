#include "Graphics/Device/VertexChannelBindings.h"
#include "Platform/PngFile.h"
#include "Tests/Support/LogCapture.h"
#include "Text/DynamicFontTexture.h"
#include "Text/DynamicFonts.h"
#include "Text/StaticFontTable.h"
#include "Text/TextMeshGenerator.h"

#include <gmock/gmock.h>

#include <cmath>

namespace
{
class TextMeshGeneratorTests : public testing::Test
{
protected:
    void SetUp() override
    {
        InitializeDynamicFonts();
        m_Faces.SetFontNames({"Arial"});
        ASSERT_TRUE(m_Font.RebuildDynamicTexture());
        ASSERT_GT(m_Font.GetLineSpacing(), 20.0f);
    }
    void TearDown() override
    {
        ClearTextMeshGeneratorCache();
        CleanupDynamicFonts();
    }

    TextMeshGenerator* Layout(std::u16string_view text, TextMeshSettings settings = {})
    {
        settings.font = &m_Font;
        return GetTextMeshGenerator(text, settings, m_Frame);
    }

    // The largest coverage inside the texture rectangle a quad samples.
    std::uint8_t InkUnder(const TextVertex* quad) const
    {
        const int w = m_Font.GetTexWidth();
        const int h = m_Font.GetTexHeight();
        float u0 = 1.0f, u1 = 0.0f, v0 = 1.0f, v1 = 0.0f;
        for (int k = 0; k < 4; ++k)
        {
            u0 = std::min(u0, quad[k].u);
            u1 = std::max(u1, quad[k].u);
            v0 = std::min(v0, quad[k].v);
            v1 = std::max(v1, quad[k].v);
        }
        std::uint8_t ink = 0;
        // The pixels are stored top row first at v = row / height.
        for (int y = static_cast<int>(v0 * h); y < static_cast<int>(v1 * h); ++y)
        {
            for (int x = static_cast<int>(u0 * w); x < static_cast<int>(u1 * w); ++x)
                ink = std::max(ink, m_Font.GetPixels()[static_cast<std::size_t>(y) * w + x]);
        }
        return ink;
    }

    // Draws the quads into an image, sampling the font texture at the nearest pixel, and writes it as a PNG.
    void SaveImage(const TextMeshGenerator& mesh, const std::string& name, int width, int height) const
    {
        RgbImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3, 40)};
        const auto& vertices = mesh.GetVertices();
        const int tw = m_Font.GetTexWidth();
        const int th = m_Font.GetTexHeight();
        for (std::size_t slot = 0; slot + 3 < vertices.size(); slot += 4)
        {
            const TextVertex* q = &vertices[slot];
            const float x0 = q[0].x, x1 = q[1].x, y0 = q[0].y, y1 = q[3].y;
            if (x1 <= x0 || y1 <= y0)
                continue;
            for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
            {
                for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x)
                {
                    const int row = y + 4;
                    if (x + 4 < 0 || x + 4 >= width || row < 0 || row >= height)
                        continue;
                    const float s = (static_cast<float>(x) + 0.5f - x0) / (x1 - x0);
                    const float t = (static_cast<float>(y) + 0.5f - y0) / (y1 - y0);
                    const float u =
                        q[0].u * (1 - s) * (1 - t) + q[1].u * s * (1 - t) + q[2].u * s * t + q[3].u * (1 - s) * t;
                    const float v =
                        q[0].v * (1 - s) * (1 - t) + q[1].v * s * (1 - t) + q[2].v * s * t + q[3].v * (1 - s) * t;
                    const int px = std::clamp(static_cast<int>(u * tw), 0, tw - 1);
                    const int py = std::clamp(static_cast<int>(v * th), 0, th - 1);
                    const int ink = m_Font.GetPixels()[static_cast<std::size_t>(py) * tw + px];
                    std::uint8_t* out = &image.pixels[(static_cast<std::size_t>(row) * width + x + 4) * 3];
                    const std::uint8_t channels[3] = {q[0].color.r, q[0].color.g, q[0].color.b};
                    for (int c = 0; c < 3; ++c)
                        out[c] = static_cast<std::uint8_t>(std::max<int>(out[c], channels[c] * ink / 255));
                }
            }
        }
        EXPECT_EQ(WritePngFile(testing::TempDir() + "/" + name, image), "");
    }

    static bool IsDegenerate(const TextVertex* quad) { return quad[0].x == quad[2].x && quad[0].y == quad[2].y; }

    FontFaces m_Faces;
    DynamicFontTexture m_Font{m_Faces, 24, 4096};
    int m_Frame = 1;
};

TEST_F(TextMeshGeneratorTests, LabelsMadeBeforeTheTextureGrowsAreMadeAgainWithTheNewCoordinates)
{
    int rebuilt = 0;
    m_Font.SetTextureRebuiltCallback([&] { ++rebuilt; });
    const std::u16string label = u"Score 123";
    TextMeshGenerator* first = Layout(label);
    ASSERT_NE(first, nullptr);
    const float oldU = first->GetVertices()[0].u;
    const float oldV = first->GetVertices()[0].v;

    std::u16string many;
    for (int k = 0; k < 300; ++k)
        many.push_back(static_cast<char16_t>(0x4e00 + k));
    ASSERT_NE(Layout(many), nullptr);
    EXPECT_EQ(rebuilt, 1);
    EXPECT_GT(m_Font.GetTexHeight(), 256);
    EXPECT_EQ(GetTextMeshGeneratorCacheSize(), 1u) << "the rebuild flushed the label";

    TextMeshGenerator* again = Layout(label);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(GetTextMeshGeneratorCacheSize(), 2u);
    EXPECT_TRUE(again->GetVertices()[0].u != oldU || again->GetVertices()[0].v != oldV);
    for (std::size_t i = 0; i < label.size(); ++i)
    {
        if (label[i] == u' ')
            continue;
        EXPECT_GT(InkUnder(&again->GetVertices()[4 * i]), 128) << "character " << i << " samples its glyph";
    }
}

TEST_F(TextMeshGeneratorTests, WrappedRichTextTakesColourSizeAndBoldFromTheMarkup)
{
    TextMeshSettings settings;
    settings.richText = true;
    settings.wordWrapWidth = 150.0f;
    const std::u16string text = u"<color=red>Red</color> plain <size=48>Big</size> <b>bold</b> end";
    TextMeshGenerator* mesh = Layout(text, settings);
    ASSERT_NE(mesh, nullptr);
    const auto& vertices = mesh->GetVertices();
    ASSERT_EQ(vertices.size(), 4 * text.size() + 4);

    const auto at = [&](std::u16string_view word) { return text.find(word); };
    const TextVertex* red = &vertices[4 * at(u"Red")];
    EXPECT_EQ(red[0].color, (ColorRGBA{255, 0, 0, 255}));
    EXPECT_EQ(vertices[4 * at(u"plain")].color, (ColorRGBA{255, 255, 255, 255}));
    EXPECT_TRUE(IsDegenerate(&vertices[4 * at(u"<color")])) << "tags show nothing";

    const TextVertex* big = &vertices[4 * at(u"Big")];
    const TextVertex* plain = &vertices[4 * at(u"plain")];
    EXPECT_GT(big[3].y - big[0].y, 1.5f * (plain[3].y - plain[0].y)) << "B at 48 is twice as tall as p at 24";
    EXPECT_NE(m_Font.GetCharacterInfo(u'b', 0, FontStyle::kBold), nullptr);

    // Lines: every visible quad lies inside the wrap width, and the text takes more than one line.
    float lowest = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const TextVertex* q = &vertices[4 * i];
        if (IsDegenerate(q))
            continue;
        EXPECT_LE(q[1].x, settings.wordWrapWidth + 2.0f) << "character " << i;
        lowest = std::max(lowest, q[3].y);
    }
    EXPECT_GT(mesh->GetRect().height, 2.0f * m_Font.GetLineSpacing());
    EXPECT_LE(mesh->GetRect().width, settings.wordWrapWidth);
    EXPECT_EQ(mesh->GetCursorPosition({}, static_cast<int>(at(u"end"))).x, 0.0f) << "the last word starts a line";
    EXPECT_GT(lowest, mesh->GetRect().height * 0.5f);
    SaveImage(*mesh, "rich-text.png", 160, static_cast<int>(mesh->GetRect().height) + 16);

    // A tag inside another keeps the format around it.
    const std::u16string nested = u"<color=red><size=48>Hot</size></color>";
    TextMeshGenerator* inner = Layout(nested, settings);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetVertices()[4 * nested.find(u"Hot")].color, (ColorRGBA{255, 0, 0, 255}));
}

TEST_F(TextMeshGeneratorTests, MalformedMarkupAndHugeSizesDrawWhatCanBeDrawn)
{
    TextMeshSettings settings;
    settings.richText = true;
    const std::u16string unclosed = u"<b>never closed <size=99999999>x";
    TextMeshGenerator* shown = Layout(unclosed, settings);
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(IsDegenerate(&shown->GetVertices()[0])) << "with bad nesting the tags are text";

    const std::u16string huge = u"a<size=99999999>b</size>c";
    TextMeshGenerator* mesh = Layout(huge, settings);
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(IsDegenerate(&mesh->GetVertices()[0]));
    EXPECT_FALSE(IsDegenerate(&mesh->GetVertices()[4 * (huge.size() - 1)]));
    EXPECT_EQ(m_Font.GetTexWidth(), 256);
    for (const TextVertex& vertex : mesh->GetVertices())
        EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y));

    settings.tabSize = 0.0f;
    settings.richText = false;
    TextMeshGenerator* tabs = Layout(u"a\tb\t", settings);
    ASSERT_NE(tabs, nullptr);
    for (const TextVertex& vertex : tabs->GetVertices())
        EXPECT_TRUE(std::isfinite(vertex.x));
}

// A quad tag draws a sprite of its texture rectangle in the slot of its last character, as tall as the font's ascent
// scaled by its size, and moves the pen by its width.
TEST_F(TextMeshGeneratorTests, AQuadTagDrawsASpriteOfTheAscentScaledByItsSize)
{
    TextMeshSettings settings;
    settings.richText = true;
    const float ascent = m_Font.GetAscent();
    ASSERT_GT(ascent, 0.0f);
    TextMeshGenerator* plain = Layout(u"AB", settings);
    ASSERT_NE(plain, nullptr);
    const float afterA = plain->GetCursorPosition({}, 1).x;
    const struct
    {
        std::u16string text;
        float size;
    } cases[] = {
        {u"A<quad x=0.25 y=0.5 width=0.5 height=0.25>B", ascent},
        {u"A<quad size=48 x=0.25 y=0.5 width=0.5 height=0.25>B", 2.0f * ascent},
    };
    for (const auto& c : cases)
    {
        TextMeshGenerator* mesh = Layout(c.text, settings);
        ASSERT_NE(mesh, nullptr);
        const std::size_t slot = c.text.find(u'>', c.text.find(u"<quad"));
        const TextVertex* sprite = &mesh->GetVertices()[4 * slot];
        EXPECT_FLOAT_EQ(sprite[0].x, afterA);
        EXPECT_FLOAT_EQ(sprite[1].x - sprite[0].x, c.size);
        EXPECT_FLOAT_EQ(sprite[3].y - sprite[0].y, c.size);
        EXPECT_FLOAT_EQ(sprite[2].y - sprite[1].y, c.size);
        const float uvs[4][2] = {{0.25f, 0.75f}, {0.75f, 0.75f}, {0.75f, 0.5f}, {0.25f, 0.5f}};
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_FLOAT_EQ(sprite[k].u, uvs[k][0]) << k;
            EXPECT_FLOAT_EQ(sprite[k].v, uvs[k][1]) << k;
        }
        EXPECT_FLOAT_EQ(mesh->GetCursorPosition({}, static_cast<int>(c.text.size()) - 1).x, afterA + c.size)
            << "B follows the sprite";
    }
}

TEST_F(TextMeshGeneratorTests, TabsMoveToTheNextStop)
{
    TextMeshSettings settings;
    settings.tabSize = 100.0f;
    TextMeshGenerator* mesh = Layout(u"a\tb\t\tc", settings);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetCursorPosition({}, 2).x, 100.0f);
    EXPECT_EQ(mesh->GetCursorPosition({}, 5).x, 300.0f);
}

// The font's advance factor scales every advance, a space's too.
TEST_F(TextMeshGeneratorTests, TheAdvanceFactorScalesLettersAndSpacesAlike)
{
    TextMeshGenerator* plain = Layout(u"a b");
    ASSERT_NE(plain, nullptr);
    const float letter = plain->GetCursorPosition({}, 1).x;
    const float space = plain->GetCursorPosition({}, 2).x - letter;
    ASSERT_GT(letter, 0.0f);
    ASSERT_GT(space, 0.0f);
    ClearTextMeshGeneratorCache();

    m_Font.SetKerning({}, 2.0f);
    TextMeshGenerator* spread = Layout(u"a b");
    ASSERT_NE(spread, nullptr);
    EXPECT_FLOAT_EQ(spread->GetCursorPosition({}, 1).x, 2.0f * letter);
    EXPECT_FLOAT_EQ(spread->GetCursorPosition({}, 2).x, 2.0f * (letter + space));
}

// The line-spacing setting scales the step from one line to the next.
TEST_F(TextMeshGeneratorTests, TheLineSpacingSettingScalesTheStepBetweenLines)
{
    const auto step = [&](float spacing) {
        TextMeshSettings settings;
        settings.lineSpacing = spacing;
        TextMeshGenerator* mesh = Layout(u"a\nb", settings);
        return mesh != nullptr ? mesh->GetCursorPosition({}, 2).y - mesh->GetCursorPosition({}, 0).y : 0.0f;
    };
    const float single = step(1.0f);
    EXPECT_NEAR(single, m_Font.GetLineSpacing(), 0.5f);
    EXPECT_NEAR(step(2.5f), 2.5f * single, 1.0f);
    EXPECT_NEAR(step(0.5f), 0.5f * single, 1.0f);
}

TEST_F(TextMeshGeneratorTests, AnEmptyTextIsOneLineOfNoWidth)
{
    TextMeshGenerator* mesh = Layout(u"");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetVertices().size(), 4u);
    EXPECT_EQ(mesh->GetRect().width, 0.0f);
    EXPECT_EQ(mesh->GetRect().height, m_Font.GetLineSpacing());
}

TEST_F(TextMeshGeneratorTests, NewFontNamesDropTheGlyphsAndTheMeshesWithoutACallback)
{
    int rebuilt = 0;
    m_Font.SetTextureRebuiltCallback([&] { ++rebuilt; });
    ASSERT_NE(Layout(u"shown"), nullptr);
    ASSERT_FALSE(m_Font.GetCharacterRects().empty());
    m_Font.SetFontNames({"DejaVu Sans Bold"});
    EXPECT_TRUE(m_Font.GetCharacterRects().empty());
    EXPECT_EQ(GetTextMeshGeneratorCacheSize(), 0u);
    EXPECT_EQ(rebuilt, 0);
    TextMeshGenerator* again = Layout(u"shown");
    ASSERT_NE(again, nullptr);
    EXPECT_GT(InkUnder(&again->GetVertices()[0]), 128);
}

TEST_F(TextMeshGeneratorTests, TheCacheReusesEntriesAndDropsThoseUnusedForSixFrames)
{
    TextMeshSettings settings;
    TextMeshGenerator* a = Layout(u"cached", settings);
    EXPECT_EQ(Layout(u"cached", settings), a);
    settings.color.a = 128;
    EXPECT_NE(Layout(u"cached", settings), a);
    EXPECT_EQ(GetTextMeshGeneratorCacheSize(), 2u);

    m_Frame = 5;
    Layout(u"cached", settings);
    TrimTextMeshGeneratorCache(6);
    EXPECT_EQ(GetTextMeshGeneratorCacheSize(), 2u) << "five frames unused are not yet six";
    TrimTextMeshGeneratorCache(7);
    EXPECT_EQ(GetTextMeshGeneratorCacheSize(), 1u);

    // A new entry carries frame 0 until it is asked for again or drawn, which stamps it with the frame drawn in.
    m_Frame = 3;
    Layout(u"measured", settings);
    TrimTextMeshGeneratorCache(6);
    EXPECT_EQ(GetTextMeshGeneratorCacheSize(), 1u) << "measured once and dropped";
    TextMeshGenerator* drawn = Layout(u"drawn", settings);
    ASSERT_NE(drawn, nullptr);
    drawn->RenderRaw(VertexChannelBindings{}, 20);
    TrimTextMeshGeneratorCache(25);
    EXPECT_EQ(GetTextMeshGeneratorCacheSize(), 1u);
    TrimTextMeshGeneratorCache(26);
    EXPECT_EQ(GetTextMeshGeneratorCacheSize(), 0u);
}

// Right-aligned lines end at zero. A word wider than the wrap width breaks before its first letter that does not
// fit, and the next line starts at zero.
TEST_F(TextMeshGeneratorTests, RightAlignedLinesEndAtZeroAndALongWordBreaksWhereItStopsFitting)
{
    TextMeshSettings right;
    right.alignment = 2;
    TextMeshGenerator* aligned = Layout(u"ab\nabc", right);
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(aligned->GetCursorPosition({}, 2).x, 0.0f);
    EXPECT_EQ(aligned->GetCursorPosition({}, 6).x, 0.0f);
    EXPECT_LT(aligned->GetCursorPosition({}, 3).x, aligned->GetCursorPosition({}, 0).x);

    const float letter = Layout(u"W")->GetRect().width;
    TextMeshSettings wrapped;
    wrapped.wordWrapWidth = letter * 3.5f;
    TextMeshGenerator* broken = Layout(u"WWWWWW", wrapped);
    ASSERT_NE(broken, nullptr);
    const Vector2f fourth = broken->GetCursorPosition({}, 3);
    EXPECT_EQ(fourth.x, 0.0f) << "the fourth letter begins the second line";
    EXPECT_GT(fourth.y, broken->GetCursorPosition({}, 2).y);
    EXPECT_EQ(broken->GetCursorPosition({}, 2).x, 2.0f * letter);
}

TEST_F(TextMeshGeneratorTests, CentredLinesAreLaidAroundZeroAndTheCursorFindsCharacters)
{
    TextMeshSettings settings;
    settings.alignment = 1;
    settings.pixelCorrect = true;
    TextMeshGenerator* mesh = Layout(u"abc\nlonger line", settings);
    ASSERT_NE(mesh, nullptr);
    const Vector2f lineStart = mesh->GetCursorPosition({}, 4);
    EXPECT_LT(lineStart.x, 0.0f);
    EXPECT_EQ(lineStart.x, std::floor(lineStart.x));
    EXPECT_EQ(mesh->GetRect().x, -std::floor(mesh->GetRect().width * 0.5f + 0.5f));

    const Vector2f before = mesh->GetCursorPosition({}, 6);
    EXPECT_EQ(mesh->GetCursorIndexAtPosition({}, {before.x + 1.0f, before.y + 5.0f}), 6);
}

// The largest size in the markup, closing records counted at the font's own size, moves the first line down by the
// ascent it adds and sets the step between lines; pixel-correct text rounds both.
TEST_F(TextMeshGeneratorTests, TheLargestSizeInTheMarkupSetsTheFirstLineAndTheLineStep)
{
    const float ascent = m_Font.GetAscent();
    const float line = m_Font.GetLineSpacing();
    const auto rounded = [](float v) { return std::floor(v + 0.5f); };
    const struct
    {
        std::u16string text;
        int fontSize;
        bool pixelCorrect;
        float lineSpacing;
        float top;
        float height;
    } cases[] = {
        {u"a<size=48>b</size>", 0, false, 1.0f, ascent, line * 2.0f},
        {u"<size=10>a</size>", 12, false, 1.0f, 0.0f, line},
        {u"<size=30>a</size>", 0, true, 1.5f, rounded(ascent * 0.25f), rounded(line * 1.25f * 1.5f)},
    };
    for (const auto& c : cases)
    {
        TextMeshSettings settings;
        settings.richText = true;
        settings.fontSize = c.fontSize;
        settings.pixelCorrect = c.pixelCorrect;
        settings.lineSpacing = c.lineSpacing;
        const TextMeshGenerator* mesh = Layout(c.text, settings);
        ASSERT_NE(mesh, nullptr);
        EXPECT_FLOAT_EQ(mesh->GetRect().y, c.top) << testing::PrintToString(c.text);
        EXPECT_FLOAT_EQ(mesh->GetRect().height, c.height) << testing::PrintToString(c.text);
        EXPECT_EQ(mesh->GetCursorPosition({}, 0).y, 0.0f) << "cursors start at the top of the first line";
    }
    ASSERT_NE(ascent * 0.25f, rounded(ascent * 0.25f)) << "the font's metrics show the rounding";
    ASSERT_NE(line * 1.875f, rounded(line * 1.875f));
}

// Bold and italic markup lay their characters out in the styled glyphs.
TEST_F(TextMeshGeneratorTests, BoldAndItalicMarkupUseTheStyledGlyphs)
{
    TextMeshSettings settings;
    settings.richText = true;
    const std::u16string text = u"<b>b</b><i>b</i>b";
    const TextMeshGenerator* mesh = Layout(text, settings);
    ASSERT_NE(mesh, nullptr);
    const auto uvOf = [&](const TextMeshGenerator& m, std::size_t slot) {
        return std::pair{m.GetVertices()[4 * slot].u, m.GetVertices()[4 * slot].v};
    };
    const auto styled = [&](int style) {
        TextMeshSettings plain;
        plain.fontStyle = style;
        return uvOf(*Layout(u"b", plain), 0);
    };
    const auto regular = styled(0);
    ASSERT_NE(styled(FontStyle::kBold), regular);
    ASSERT_NE(styled(FontStyle::kItalic), regular);
    EXPECT_EQ(uvOf(*mesh, 3), styled(FontStyle::kBold));
    EXPECT_EQ(uvOf(*mesh, 11), styled(FontStyle::kItalic));
    EXPECT_EQ(uvOf(*mesh, 16), regular);
}

// Material markup puts characters and sprites in the index list of their material; an index of 8 or more is
// reported and drawn with material 0. A sprite takes the colour of its tag.
TEST_F(TextMeshGeneratorTests, MaterialMarkupSortsCharactersAndSpritesIntoTheirLists)
{
    const LogCapture log;
    TextMeshSettings settings;
    settings.richText = true;
    const std::u16string text = u"<material=3>a</material>b<material=9>c</material>";
    const TextMeshGenerator* mesh = Layout(text, settings);
    ASSERT_NE(mesh, nullptr);
    const auto indicesOf = [](std::size_t slot) {
        const auto base = static_cast<std::uint16_t>(4 * slot);
        return std::vector<std::uint16_t>{
            static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2), base,
            static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 3), base};
    };
    EXPECT_EQ(mesh->GetMaterialCount(), 4);
    EXPECT_EQ(mesh->GetIndices(3), indicesOf(text.find(u'>') + 1));
    std::vector<std::uint16_t> first;
    for (const char16_t c : {u'b', u'c'})
    {
        const std::vector<std::uint16_t> six = indicesOf(text.find(c));
        first.insert(first.end(), six.begin(), six.end());
    }
    EXPECT_EQ(mesh->GetIndices(0), first);
    EXPECT_THAT(log.Warnings(), testing::ElementsAre("Only 8 materials are allowed per TextMesh."));

    const std::u16string sprite = u"x<quad color=red material=2>";
    const TextMeshGenerator* quad = Layout(sprite, settings);
    ASSERT_NE(quad, nullptr);
    const std::size_t slot = sprite.size() - 1;
    EXPECT_EQ(quad->GetMaterialCount(), 3);
    EXPECT_EQ(quad->GetIndices(2), indicesOf(slot));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(quad->GetVertices()[4 * slot + k].color, (ColorRGBA{255, 0, 0, 255})) << k;
}

// In pixel-correct text a sprite moves the pen by its size rounded.
TEST_F(TextMeshGeneratorTests, APixelCorrectSpriteAdvancesByAWholeSize)
{
    TextMeshSettings settings;
    settings.richText = true;
    settings.pixelCorrect = true;
    const float size = 30.0f / 24.0f * m_Font.GetAscent();
    ASSERT_NE(size, std::floor(size + 0.5f));
    const std::u16string text = u"<quad size=30>a";
    const TextMeshGenerator* mesh = Layout(text, settings);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetCursorPosition({}, static_cast<int>(text.size()) - 1).x, std::floor(size + 0.5f));
}

// The line band that finds a character under a point is one line of the text's own size.
TEST_F(TextMeshGeneratorTests, ThePointsLineBandIsALineOfTheTextsSize)
{
    TextMeshSettings settings;
    settings.fontSize = 48;
    const TextMeshGenerator* mesh = Layout(u"a\nb", settings);
    ASSERT_NE(mesh, nullptr);
    const float step = mesh->GetCursorPosition({}, 2).y;
    ASSERT_FLOAT_EQ(step, 2.0f * m_Font.GetLineSpacing());
    EXPECT_EQ(mesh->GetCursorIndexAtPosition({}, {1.0f, 0.75f * step}), 0);
}

// A font drawn from a prepared texture, of size 10 with an ascent of 8 and lines 12 apart, whose few glyphs have
// whole advances: a is 6 wide, b 4 (stored rotated), a space 3; h has fractional metrics for the rounding of
// pixel-correct text.
class FixedGlyphLayoutTests : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Font.SetCharacters({
            Glyph('a', 6.0f, {1.0f, -2.0f, 4.0f, -7.0f}, {0.1f, 0.2f, 0.3f, 0.4f}),
            Glyph('b', 4.0f, {0.0f, -2.0f, 4.0f, -7.0f}, {0.5f, 0.5f, 0.25f, 0.25f}, true),
            Glyph(' ', 3.0f, {}, {}),
            Glyph('h', 5.4f, {0.4f, -2.4f, 4.6f, -7.3f}, {0.0f, 0.0f, 0.1f, 0.1f}),
        });
    }
    void TearDown() override { ClearTextMeshGeneratorCache(); }

    static CharacterInfo Glyph(char16_t c, float width, Rectf vert, Rectf uv, bool flipped = false)
    {
        CharacterInfo info;
        info.index = c;
        info.width = width;
        info.vert = vert;
        info.uv = uv;
        info.flipped = flipped;
        return info;
    }

    TextMeshGenerator* Layout(std::u16string_view text, TextMeshSettings settings = {})
    {
        settings.font = &m_Font;
        return GetTextMeshGenerator(text, settings, 1);
    }

    // In text space, whatever the anchor.
    static std::vector<Vector2f> Cursors(const TextMeshGenerator& mesh)
    {
        const Vector2f origin = mesh.GetTextOffset({});
        std::vector<Vector2f> cursors;
        for (std::size_t i = 0; i <= mesh.GetText().size(); ++i)
        {
            const Vector2f at = mesh.GetCursorPosition({}, static_cast<int>(i));
            cursors.push_back({at.x - origin.x, at.y - origin.y});
        }
        return cursors;
    }

    StaticFontTable m_Font{10, 8.0f, 12.0f, 0, 0};
};

MATCHER_P2(IsAt, x, y, "")
{
    return arg.x == x && arg.y == y;
}

// Each glyph's quad is its vertex rectangle at the pen, its texture corners turned for a rotated glyph; what shows
// nothing is one point at the pen and draws no triangles.
TEST_F(FixedGlyphLayoutTests, QuadsAreTheGlyphRectanglesAtThePen)
{
    TextMeshGenerator* mesh = Layout(u"ab a");
    ASSERT_NE(mesh, nullptr);
    const auto& v = mesh->GetVertices();
    ASSERT_EQ(v.size(), 20u);
    const float a[4][4] = {{1, 2, 0.1f, 0.6f}, {5, 2, 0.4f, 0.6f}, {5, 9, 0.4f, 0.2f}, {1, 9, 0.1f, 0.2f}};
    const float b[4][4] = {{6, 2, 0.75f, 0.5f}, {10, 2, 0.75f, 0.75f}, {10, 9, 0.5f, 0.75f}, {6, 9, 0.5f, 0.5f}};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_FLOAT_EQ(v[k].x, a[k][0]) << k;
        EXPECT_FLOAT_EQ(v[k].y, a[k][1]) << k;
        EXPECT_FLOAT_EQ(v[k].u, a[k][2]) << k;
        EXPECT_FLOAT_EQ(v[k].v, a[k][3]) << k;
        EXPECT_FLOAT_EQ(v[4 + k].x, b[k][0]) << k;
        EXPECT_FLOAT_EQ(v[4 + k].y, b[k][1]) << k;
        EXPECT_FLOAT_EQ(v[4 + k].u, b[k][2]) << k;
        EXPECT_FLOAT_EQ(v[4 + k].v, b[k][3]) << k;
        EXPECT_EQ(v[8 + k].x, 10.0f) << "the space is a point at the pen";
        EXPECT_EQ(v[8 + k].y, 0.0f);
        EXPECT_EQ(v[16 + k].x, 19.0f) << "so is the end of the text";
    }
    EXPECT_THAT(mesh->GetIndices(0), testing::ElementsAre(1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4, 13, 14, 12, 14, 15, 12));
    EXPECT_EQ(mesh->GetMaterialCount(), 1);
    EXPECT_THAT(Cursors(*mesh), testing::ElementsAre(IsAt(0, 0), IsAt(6, 0), IsAt(10, 0), IsAt(13, 0), IsAt(19, 0)));
    const Rectf rect = mesh->GetRect();
    EXPECT_EQ(rect, Rectf(0, 0, 19, 12)) << "the space counts once a letter follows it";
}

// Lines broken by wrapping and by tabs, each placed by the alignment with the width it was finished at, and the
// block that holds them.
TEST_F(FixedGlyphLayoutTests, LinesAreBrokenAndAlignedWithTheWidthTheyEndedAt)
{
    const struct
    {
        std::u16string text;
        float wrap;
        int alignment;
        int anchor;
        float tabSize;
        bool pixelCorrect;
        float advanceFactor;
        std::vector<Vector2f> cursors;
        Rectf rect;
    } cases[] = {
        // The space before the wrapped word does not widen the first line.
        {u"a b", 10, 1, 0, 8, false, 1, {{-3, 0}, {3, 0}, {-2, 12}, {2, 12}}, {-3, 0, 6, 24}},
        // A wrapped word of two letters: the line it leaves still counts it in the block's width.
        {u"a bb", 13, 1, 0, 8, false, 1, {{-3, 0}, {3, 0}, {-4, 12}, {0, 12}, {4, 12}}, {-6.5f, 0, 13, 24}},
        // A word longer than the line breaks before its first letter that does not fit.
        {u"aaa", 15, 1, 0, 8, false, 1, {{-6, 0}, {0, 0}, {-3, 12}, {3, 12}}, {-6, 0, 12, 24}},
        // A tab moves to the next stop and sets the line's width.
        {u"a\tb", 0, 0, 0, 8, false, 1, {{0, 0}, {6, 0}, {8, 0}, {12, 0}}, {0, 0, 12, 12}},
        // A tab past the wrap width lands on the first stop of a new line.
        {u"ab\tb", 12, 1, 0, 8, false, 1, {{-5, 0}, {1, 0}, {10, 0}, {2, 12}, {6, 12}}, {-6, 0, 12, 24}},
        // Alignment 3 takes the anchor's column: middle right aligns right; the block ends at zero.
        {u"ab", 0, 3, 5, 8, false, 1, {{-10, 0}, {-4, 0}, {0, 0}}, {-10, 0, 10, 12}},
        {u"ab", 0, 3, 7, 8, false, 1, {{-5, 0}, {1, 0}, {5, 0}}, {-5, 0, 10, 12}},
        // Pixel-correct centring of an odd width: lines move by round(-W/2), the block by -round(W/2).
        {u"ah", 0, 1, 0, 8, true, 1, {{-5, 0}, {1, 0}, {6, 0}}, {-6, 0, 11, 12}},
        // Pixel-correct advances, a space's too, are rounded after the advance factor.
        {u"a b", 0, 0, 0, 8, true, 1.1f, {{0, 0}, {7, 0}, {10, 0}, {14, 0}}, {0, 0, 14, 12}},
        // A pixel-correct block has a whole width.
        {u"\t", 0, 0, 0, 7.5f, true, 1, {{0, 0}, {7.5f, 0}}, {0, 0, 8, 12}},
    };
    for (const auto& c : cases)
    {
        m_Font.SetKerning({}, c.advanceFactor);
        TextMeshSettings settings;
        settings.wordWrapWidth = c.wrap;
        settings.alignment = c.alignment;
        settings.anchor = c.anchor;
        settings.tabSize = c.tabSize;
        settings.pixelCorrect = c.pixelCorrect;
        const TextMeshGenerator* mesh = Layout(c.text, settings);
        ASSERT_NE(mesh, nullptr);
        const std::vector<Vector2f> cursors = Cursors(*mesh);
        ASSERT_EQ(cursors.size(), c.cursors.size());
        for (std::size_t i = 0; i < cursors.size(); ++i)
        {
            EXPECT_FLOAT_EQ(cursors[i].x, c.cursors[i].x) << testing::PrintToString(c.text) << " cursor " << i;
            EXPECT_FLOAT_EQ(cursors[i].y, c.cursors[i].y) << testing::PrintToString(c.text) << " cursor " << i;
        }
        EXPECT_EQ(mesh->GetRect(), c.rect) << testing::PrintToString(c.text);
    }
}

// Pixel-correct glyph rectangles are whole, and so is a kerning offset; a pair is kerned across a space.
TEST_F(FixedGlyphLayoutTests, PixelCorrectRectanglesAndKerningAreWhole)
{
    TextMeshSettings settings;
    settings.pixelCorrect = true;
    const TextMeshGenerator* h = Layout(u"ah", settings);
    ASSERT_NE(h, nullptr);
    const TextVertex* quad = &h->GetVertices()[4];
    EXPECT_EQ(quad[0].x, 6.0f);
    EXPECT_EQ(quad[0].y, 2.0f);
    EXPECT_EQ(quad[2].x, 11.0f);
    EXPECT_EQ(quad[2].y, 9.0f);

    m_Font.SetKerning({{{u'a', u'b'}, -1.6f}}, 1.0f);
    const TextMeshGenerator* pair = Layout(u"ab", settings);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->GetVertices()[4].x, 4.0f);
    EXPECT_EQ(pair->GetCursorPosition({}, 2).x, 8.0f);
    const TextMeshGenerator* spaced = Layout(u"a b", settings);
    ASSERT_NE(spaced, nullptr);
    EXPECT_EQ(spaced->GetVertices()[8].x, 7.0f) << "kerned across the space";
    const TextMeshGenerator* reversed = Layout(u"ba", settings);
    ASSERT_NE(reversed, nullptr);
    EXPECT_EQ(reversed->GetVertices()[4].x, 5.0f) << "only the pair in its order";
}

// The origin of the text in a rectangle for each anchor, rounded to whole units; an anchor outside 0..8 has none.
// Cursor positions are placed by it and clamped to the text.
TEST_F(FixedGlyphLayoutTests, TheAnchorPlacesTheTextInARectangle)
{
    const Rectf rect(10, 20, 101, 51);
    const struct
    {
        int anchor;
        Vector2f offset;
    } cases[] = {
        {0, {10, 20}}, {1, {61, 20}}, {2, {111, 20}}, {3, {10, 40}}, {4, {61, 40}}, {5, {111, 40}},
        {6, {10, 59}}, {7, {61, 59}}, {8, {111, 59}}, {9, {0, 0}},   {-1, {0, 0}},
    };
    for (const auto& c : cases)
    {
        TextMeshSettings settings;
        settings.anchor = c.anchor;
        const TextMeshGenerator* mesh = Layout(u"ab", settings);
        ASSERT_NE(mesh, nullptr);
        EXPECT_THAT(mesh->GetTextOffset(rect), IsAt(c.offset.x, c.offset.y)) << "anchor " << c.anchor;
        EXPECT_THAT(mesh->GetCursorPosition(rect, 1), IsAt(c.offset.x + 6, c.offset.y)) << "anchor " << c.anchor;
    }
    const TextMeshGenerator* mesh = Layout(u"ab");
    EXPECT_THAT(mesh->GetCursorPosition({}, -3), IsAt(0, 0));
    EXPECT_THAT(mesh->GetCursorPosition({}, 99), IsAt(10, 0));
}

// The character nearest to a point: the line whose band of one line height holds the point's y, then the cursor
// whose half-way marks to its neighbours on that line hold its x. Above the text is the first, below it the last.
TEST_F(FixedGlyphLayoutTests, ThePointFindsTheNearestCharacterOfItsLine)
{
    const TextMeshGenerator* mesh = Layout(u"ab\nab");
    ASSERT_NE(mesh, nullptr);
    ASSERT_THAT(Cursors(*mesh),
                testing::ElementsAre(IsAt(0, 0), IsAt(6, 0), IsAt(10, 0), IsAt(0, 12), IsAt(6, 12), IsAt(10, 12)));
    const Rectf rect(100, 200, 50, 50);
    const struct
    {
        Vector2f point;
        int index;
    } cases[] = {
        {{1, 5}, 0},  {{4, 5}, 1},   {{9, 5}, 2},  {{50, 5}, 2},     {{-5, 5}, 0}, {{1, 0}, 0},  {{1, 12}, 3},
        {{9, 17}, 5}, {{-5, 17}, 3}, {{4, 17}, 4}, {{50, 23.5f}, 5}, {{1, 40}, 5}, {{1, -5}, 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(mesh->GetCursorIndexAtPosition(rect, {c.point.x + 100, c.point.y + 200}), c.index)
            << c.point.x << ", " << c.point.y;
    }
    // The band is one line of the font, whatever the spacing between the lines: between two lines spaced twice as
    // far apart the point belongs to the end of the first.
    TextMeshSettings spaced;
    spaced.lineSpacing = 2.0f;
    const TextMeshGenerator* wide = Layout(u"ab\nab", spaced);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->GetCursorIndexAtPosition({}, {1, 14}), 2);
    EXPECT_EQ(wide->GetCursorIndexAtPosition({}, {1, 25}), 3);
    // With lines closer than the band a point may lie in two lines' bands: the first line it meets keeps it.
    spaced.lineSpacing = 0.5f;
    const TextMeshGenerator* close = Layout(u"ab\nab", spaced);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetCursorIndexAtPosition({}, {50, 8}), 2);
}

// A font drawn from a prepared texture has one size: markup sizes change the step between lines but never move the
// first line down, and a sprite is as tall as the ascent whatever its size; size and style asked of it are ignored.
TEST_F(FixedGlyphLayoutTests, AFixedFontKeepsItsSizeForTheFirstLineAndSprites)
{
    const LogCapture log;
    TextMeshSettings settings;
    settings.richText = true;
    const std::u16string text = u"a<size=20>a</size><quad size=20>b";
    const TextMeshGenerator* mesh = Layout(text, settings);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetRect(), Rectf(0, 0, 16, 24)) << "a sprite does not widen the line";
    const TextVertex* sprite = &mesh->GetVertices()[4 * (text.size() - 2)];
    EXPECT_EQ(sprite[1].x - sprite[0].x, 8.0f);
    EXPECT_EQ(sprite[3].y - sprite[0].y, 8.0f);

    settings.richText = false;
    const TextMeshGenerator* plain = Layout(u"ab", settings);
    settings.fontStyle = FontStyle::kBold;
    EXPECT_EQ(Layout(u"ab", settings), plain) << "the style is taken as none";
    settings.fontStyle = 0;
    settings.fontSize = 20;
    EXPECT_EQ(Layout(u"ab", settings), plain) << "the size is taken as the font's own";
}

// Text past 16382 characters is cut there.
TEST_F(FixedGlyphLayoutTests, AVeryLongTextIsCut)
{
    const std::u16string text(16400, u'a');
    const TextMeshGenerator* mesh = Layout(text);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetVertices().size(), 4u * 16382u + 4u);
    EXPECT_EQ(mesh->GetRect().width, 6.0f * 16382.0f);
    EXPECT_EQ(mesh->GetCursorPosition({}, 16390).x, 6.0f * 16382.0f);
}
} // namespace
