#include "Platform/PngFile.h"
#include "Text/DynamicFontTexture.h"
#include "Text/DynamicFonts.h"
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
} // namespace
