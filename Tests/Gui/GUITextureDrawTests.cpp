// Textures drawn into screen rectangles on the real device, as the GUI draws them: one quad, or nine cells whose
// corners keep their size; and the default skin's artwork, imported from its SVG files by the builder's importer.
#include "Core/Math/Matrix4x4f.h"
#include "Gui/GUITexture.h"
#include "Tests/Gui/GUILayerTest.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/SourceFolder.h"
#include "Tools/Builder/Document.h"
#include "Tools/Builder/ImageImporter.h"

#include <gmock/gmock.h>

#include <cstring>

namespace
{
constexpr ColorRGBA kUntinted{128, 128, 128, 128};

class GUITextureDraw : public GUILayerTest
{
protected:
    static constexpr int kCanvasWidth = 320;
    static constexpr int kCanvasHeight = 240;

    WindowSize GetWindowSize() const override { return {kCanvasWidth, kCanvasHeight}; }

    void SetUp() override
    {
        GUILayerTest::SetUp();
        m_Material = Material::CreateMaterial(LoadBuiltinShader("Internal-GUITexture.shader"), HideFlags::None);
        // GUI pixels: the origin at the top left, y growing downwards.
        Matrix4x4f projection;
        projection.SetOrtho(0.0f, kCanvasWidth, kCanvasHeight, 0.0f, -1.0f, 100.0f);
        Device().SetProjectionMatrix(projection);
        Device().SetViewMatrix(Matrix4x4f::kIdentity);
        Device().SetWorldMatrix(Matrix4x4f::kIdentity);
        Device().Clear(kClearAll, {0.05f, 0.07f, 0.16f, 1.0f}, 1.0f, 0);
    }

    // Each pixel from the function of its column and row, counted from the bottom row.
    template <class Paint>
    Texture2D& MakeTexture(int width, int height, Paint paint)
    {
        auto* texture = CreateObject<Texture2D>();
        texture->ResetDefaults();
        texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1);
        texture->SetFilterMode(0);
        texture->SetWrapMode(1);
        std::uint8_t* pixels = texture->GetRawImageData();
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                const std::array<std::uint8_t, 4> rgba = paint(x, y);
                std::memcpy(pixels + (static_cast<std::size_t>(y) * width + x) * 4, rgba.data(), 4);
            }
        }
        texture->UpdateImageData();
        return *texture;
    }

    // GUI coordinates to a pixel read back from the bottom left.
    std::array<std::uint8_t, 4> GuiPixel(int x, int y) { return ReadPixel(x, kCanvasHeight - 1 - y); }

    Material* m_Material = nullptr;
};

TEST_F(GUITextureDraw, BordersKeepTheirPixelsWhileTheCentreStretches)
{
    // Red frame of 2 pixels round a green centre.
    Texture2D& framed = MakeTexture(8, 8, [](int x, int y) -> std::array<std::uint8_t, 4> {
        const bool edge = x < 2 || y < 2 || x >= 6 || y >= 6;
        return edge ? std::array<std::uint8_t, 4>{255, 0, 0, 255} : std::array<std::uint8_t, 4>{0, 255, 0, 255};
    });
    // The right edge rounds from 110.6, not from 10 + 100.
    DrawGUITexture({10.4f, 20.0f, 100.2f, 50.0f}, &framed, 2, 2, 2, 2, kUntinted, m_Material);
    SavePicture("NineSlice");
    EXPECT_TRUE(IsNearColor(GuiPixel(10, 20), {255, 0, 0, 255}));
    EXPECT_TRUE(IsNearColor(GuiPixel(11, 45), {255, 0, 0, 255})) << "the left border is 2 pixels wide";
    EXPECT_TRUE(IsNearColor(GuiPixel(12, 45), {0, 255, 0, 255}));
    EXPECT_TRUE(IsNearColor(GuiPixel(60, 21), {255, 0, 0, 255}));
    EXPECT_TRUE(IsNearColor(GuiPixel(60, 22), {0, 255, 0, 255}));
    EXPECT_TRUE(IsNearColor(GuiPixel(108, 67), {0, 255, 0, 255}));
    EXPECT_TRUE(IsNearColor(GuiPixel(109, 68), {255, 0, 0, 255}));
    EXPECT_TRUE(IsNearColor(GuiPixel(110, 69), {255, 0, 0, 255}));
    EXPECT_TRUE(IsNearColor(GuiPixel(111, 45), {13, 18, 41, 255})) << "nothing right of 111";
    // Borders of different widths: the right one, 4 pixels, shows the texture's last 4 columns, 2 green and 2 red.
    DrawGUITexture({10.0f, 100.0f, 60.0f, 40.0f}, &framed, 2, 4, 2, 2, kUntinted, m_Material);
    EXPECT_TRUE(IsNearColor(GuiPixel(66, 120), {0, 255, 0, 255}));
    EXPECT_TRUE(IsNearColor(GuiPixel(68, 120), {255, 0, 0, 255})) << "the right border is 4 pixels wide";

    // A source rectangle shows its share of the texture; the colour tints it (half grey is the picture as it is).
    Texture2D& halves = MakeTexture(4, 4, [](int x, int) -> std::array<std::uint8_t, 4> {
        return x < 2 ? std::array<std::uint8_t, 4>{255, 0, 0, 255} : std::array<std::uint8_t, 4>{0, 0, 255, 255};
    });
    DrawGUITexture({150.0f, 20.0f, 40.0f, 40.0f}, &halves, {0.0f, 0.0f, 0.5f, 1.0f}, 0, 0, 0, 0, kUntinted, m_Material);
    DrawGUITexture({200.0f, 20.0f, 40.0f, 40.0f}, &halves, {64, 64, 64, 128}, m_Material);
    EXPECT_TRUE(IsNearColor(GuiPixel(185, 40), {255, 0, 0, 255}));
    EXPECT_TRUE(IsNearColor(GuiPixel(235, 40), {0, 0, 128, 255}, 4));

    const LogCapture log;
    DrawGUITexture({0.0f, 0.0f, 10.0f, 10.0f}, nullptr, kUntinted, m_Material);
    EXPECT_THAT(log.Errors(), testing::ElementsAre("DrawGUITexture: texture is null"));
}

// Border insets are shares of the texture's own width and height, each side its own: a wide texture's left border
// of 2 is a quarter of it, and a tall one's top border of 1 and bottom border of 3 keep their rows.
TEST_F(GUITextureDraw, EachBorderIsAShareOfItsOwnSideOfTheTexture)
{
    using Rgba = std::array<std::uint8_t, 4>;
    const Rgba red{255, 0, 0, 255};
    const Rgba green{0, 255, 0, 255};
    const Rgba blue{0, 0, 255, 255};
    Texture2D& wide = MakeTexture(8, 4, [&](int x, int) { return x < 2 ? red : green; });
    DrawGUITexture({10.0f, 160.0f, 80.0f, 40.0f}, &wide, 2, 0, 0, 0, kUntinted, m_Material);
    EXPECT_TRUE(IsNearColor(GuiPixel(11, 180), {255, 0, 0, 255}))
        << "the left border is the texture's first 2 of 8 columns";
    EXPECT_TRUE(IsNearColor(GuiPixel(12, 180), {0, 255, 0, 255}));

    // Rows counted from the bottom: 3 red, 4 green, 1 blue at the top.
    Texture2D& tall = MakeTexture(4, 8, [&](int, int y) { return y < 3 ? red : y < 7 ? green : blue; });
    DrawGUITexture({100.0f, 160.0f, 40.0f, 60.0f}, &tall, 0, 0, 1, 3, kUntinted, m_Material);
    EXPECT_TRUE(IsNearColor(GuiPixel(120, 160), {0, 0, 255, 255})) << "the top border is the top row";
    EXPECT_TRUE(IsNearColor(GuiPixel(120, 161), {0, 255, 0, 255}));
    EXPECT_TRUE(IsNearColor(GuiPixel(120, 216), {0, 255, 0, 255}));
    EXPECT_TRUE(IsNearColor(GuiPixel(120, 217), {255, 0, 0, 255})) << "the bottom border is the bottom 3 rows";
}

// The texture's top row is drawn at the rectangle's top, by a plain quad and by nine cells with borders below and
// above the centre. The second time round the engine was started again, and the texture's name has another id.
TEST_F(GUITextureDraw, TheTexturesTopIsAtTheTop)
{
    using Rgba = std::array<std::uint8_t, 4>;
    constexpr Rgba kRed{255, 0, 0, 255};
    constexpr Rgba kGreen{0, 255, 0, 255};
    constexpr Rgba kBlue{0, 0, 255, 255};
    for (const bool again : {false, true})
    {
        SCOPED_TRACE(again ? "started again" : "first start");
        if (again)
            StartAgainWithOtherIDs();
        // Two red rows at the bottom, two blue ones at the top, green between.
        Texture2D& bands = MakeTexture(8, 8, [&](int, int y) { return y < 2 ? kRed : y >= 6 ? kBlue : kGreen; });
        DrawGUITexture({20.0f, 20.0f, 40.0f, 80.0f}, &bands, kUntinted, m_Material);
        DrawGUITexture({100.0f, 20.0f, 40.0f, 40.0f}, &bands, 0, 0, 2, 2, kUntinted, m_Material);
        if (!again)
            SavePicture("Bands");
        EXPECT_TRUE(IsNearColor(GuiPixel(22, 21), {0, 0, 255, 255})) << "the plain quad's top left";
        EXPECT_TRUE(IsNearColor(GuiPixel(58, 98), {255, 0, 0, 255})) << "its bottom right";
        EXPECT_TRUE(IsNearColor(GuiPixel(102, 21), {0, 0, 255, 255})) << "the top border";
        EXPECT_TRUE(IsNearColor(GuiPixel(102, 40), {0, 255, 0, 255})) << "the stretched centre";
        EXPECT_TRUE(IsNearColor(GuiPixel(102, 58), {255, 0, 0, 255})) << "the bottom border";
    }
}

TEST_F(GUITextureDraw, TheDefaultSkinsArtworkDrawsInEveryState)
{
    struct Piece
    {
        const char* name;
        Rectf rect;
        int border;
    };
    const Piece pieces[] = {
        {"button", {10, 10, 70, 26}, 6},
        {"button hover", {90, 10, 70, 26}, 6},
        {"button active", {170, 10, 70, 26}, 6},
        {"button on", {250, 10, 60, 26}, 6},
        {"button on hover", {250, 44, 60, 26}, 6},
        {"box", {10, 44, 150, 40}, 6},
        {"toggle", {170, 44, 20, 20}, 0},
        {"toggle hover", {194, 44, 20, 20}, 0},
        {"toggle active", {218, 44, 20, 20}, 0},
        {"toggle on", {170, 68, 20, 20}, 0},
        {"toggle on hover", {194, 68, 20, 20}, 0},
        {"toggle on active", {218, 68, 20, 20}, 0},
        {"textfield", {10, 92, 90, 24}, 4},
        {"textfield hover", {110, 92, 90, 24}, 4},
        {"textfield on", {210, 92, 100, 24}, 4},
        {"horizontalslider", {10, 126, 140, 12}, 3},
        {"slider thumb", {40, 124, 16, 16}, 0},
        {"slidert humb hover", {80, 124, 16, 16}, 0},
        {"slider thumb active", {120, 124, 16, 16}, 0},
        {"verticalslider", {160, 124, 12, 100}, 3},
        {"horizontal scrollbar", {10, 150, 140, 16}, 4},
        {"horizontal scrollbar thumb", {30, 150, 60, 16}, 4},
        {"vertical scrollbar", {180, 124, 16, 100}, 4},
        {"vertical scrollbar thumb", {180, 140, 16, 40}, 4},
        {"window", {10, 176, 140, 58}, 8},
        {"window on", {206, 124, 104, 110}, 8},
    };
    Document document("GameSkin");
    const std::filesystem::path folder = GetSourceFolder() / "Content/Builtin/GameSkin";
    for (const Piece& piece : pieces)
    {
        const std::string name = piece.name;
        Texture2D& texture = ImportImage(document, SourceNode::Load(folder / (name + ".png.texture.yaml")), folder);
        texture.UpdateImageData();
        const int border = piece.border;
        DrawGUITexture(piece.rect, &texture, border, border, border, border, kUntinted, m_Material);
    }
    SavePicture("DefaultSkin");
    // The raised button is lighter at its top than the pressed one, and the focused window's title is blue.
    const auto raised = GuiPixel(45, 14);
    const auto pressed = GuiPixel(205, 14);
    EXPECT_GT(raised[0] + raised[1] + raised[2], pressed[0] + pressed[1] + pressed[2]);
    const auto title = GuiPixel(258, 134);
    EXPECT_GT(title[2], title[0] + 40);
    // A toggle that is on is teal with a white check.
    const auto on = GuiPixel(172, 86);
    EXPECT_GT(on[1], on[0] + 40);
}
} // namespace
