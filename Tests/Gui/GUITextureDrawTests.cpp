// Textures drawn into screen rectangles on the real device, as the GUI draws them: one quad, or nine cells whose
// corners keep their size; and the default skin's artwork, imported from its SVG files by the builder's importer.
#include "Assets/Files/PathNamePersistentManager.h"
#include "Assets/Resources/BuiltinResourceTable.h"
#include "Core/Math/Matrix4x4f.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Shader.h"
#include "Gui/GUITexture.h"
#include "Tests/Gui/GUILayerTest.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/SourceFolder.h"
#include "Tools/Builder/Document.h"
#include "Tools/Builder/ImageImporter.h"

#include <gmock/gmock.h>

#include <cstring>
#include <memory>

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

// A source rectangle anywhere in the texture shows just its cells, the far edges round from the rectangle's own
// ends, and a border inset stays a share of the whole texture, not of the source.
TEST_F(GUITextureDraw, ASourceRectangleShowsItsCellsAndBordersStaySharesOfTheWholeTexture)
{
    // Each pixel tells its column in red and its row, from the bottom, in green.
    Texture2D& grid = MakeTexture(4, 4, [](int x, int y) -> std::array<std::uint8_t, 4> {
        return {static_cast<std::uint8_t>(30 + 60 * x), static_cast<std::uint8_t>(30 + 60 * y), 0, 255};
    });
    const Rectf middle{0.25f, 0.25f, 0.5f, 0.5f};
    // The bottom edge rounds from 140.6 to 141, not from 100 + 40.2.
    DrawGUITexture({150.0f, 100.4f, 40.0f, 40.2f}, &grid, middle, 0, 0, 0, 0, kUntinted, m_Material);
    EXPECT_TRUE(IsNearColor(GuiPixel(151, 101), {90, 150, 0, 255})) << "top left: column 1, row 2";
    EXPECT_TRUE(IsNearColor(GuiPixel(188, 101), {150, 150, 0, 255})) << "top right: column 2, row 2";
    EXPECT_TRUE(IsNearColor(GuiPixel(151, 140), {90, 90, 0, 255})) << "bottom left: column 1, row 1, on row 140";
    EXPECT_TRUE(IsNearColor(GuiPixel(188, 139), {150, 90, 0, 255})) << "bottom right: column 2, row 1";
    EXPECT_TRUE(IsNearColor(GuiPixel(170, 141), {13, 18, 41, 255})) << "nothing below 141";

    // A left border of 1 pixel is a quarter of this texture: the inner column starts at u 0.5, so everything
    // right of the border shows column 2. The tint halves the colour in the nine cells as in the quad.
    DrawGUITexture({200.0f, 100.0f, 40.0f, 40.0f}, &grid, middle, 1, 0, 0, 0, {64, 64, 64, 128}, m_Material);
    EXPECT_TRUE(IsNearColor(GuiPixel(200, 105), {45, 75, 0, 255}, 4)) << "the border: column 1";
    EXPECT_TRUE(IsNearColor(GuiPixel(205, 105), {75, 75, 0, 255}, 4)) << "the centre: column 2";
}

// Any one border makes nine cells: a border of one pixel on one side keeps the texture's one-pixel frame there and
// shows the inside right after it, on each side of a texture twice as wide as it is tall.
TEST_F(GUITextureDraw, EachSideAloneMakesNineCells)
{
    Texture2D& framed = MakeTexture(8, 4, [](int x, int y) -> std::array<std::uint8_t, 4> {
        const bool edge = x == 0 || y == 0 || x == 7 || y == 3;
        return edge ? std::array<std::uint8_t, 4>{255, 0, 0, 255} : std::array<std::uint8_t, 4>{0, 255, 0, 255};
    });
    struct Side
    {
        const char* name;
        int left, right, top, bottom;
        int edgeX, edgeY, insideX, insideY;
    };
    // Rectangles of 40 x 40 at x 10, 60, 110 and 160, y 180; the probe points are the border pixel and the next.
    const Side sides[] = {
        {"left", 1, 0, 0, 0, 10, 200, 11, 200},
        {"right", 0, 1, 0, 0, 99, 200, 98, 200},
        {"top", 0, 0, 1, 0, 130, 180, 130, 181},
        {"bottom", 0, 0, 0, 1, 180, 219, 180, 218},
    };
    for (int index = 0; index < 4; ++index)
    {
        const Side& side = sides[index];
        const float x = 10.0f + 50.0f * static_cast<float>(index);
        DrawGUITexture({x, 180.0f, 40.0f, 40.0f}, &framed, side.left, side.right, side.top, side.bottom, kUntinted,
                       m_Material);
        EXPECT_TRUE(IsNearColor(GuiPixel(side.edgeX, side.edgeY), {255, 0, 0, 255})) << side.name;
        EXPECT_TRUE(IsNearColor(GuiPixel(side.insideX, side.insideY), {0, 255, 0, 255})) << side.name;
    }
}

// Every pass of the material draws: two additive passes add the texture twice.
TEST_F(GUITextureDraw, EveryPassOfTheMaterialDraws)
{
    Shader* shader = CreateObject<Shader>();
    shader->ResetDefaults();
    shader->SetScriptText(R"(Shader "Test/TwoAdditivePasses" {
    Properties { _MainTex ("Texture", any) = "" {} }
    SubShader {
        Lighting Off
        Blend One One
        Cull Off ZWrite Off Fog { Mode Off } ZTest Always
        BindChannels {
            Bind "vertex", vertex
            Bind "color", color
            Bind "TexCoord", texcoord
        }
        Pass { SetTexture [_MainTex] { combine primary * texture double, primary * texture double } }
        Pass { SetTexture [_MainTex] { combine primary * texture double, primary * texture double } }
    }
})",
                          false);
    Material* twice = Material::CreateMaterial(*shader, HideFlags::None);
    Texture2D& dim = MakeTexture(2, 2, [](int, int) -> std::array<std::uint8_t, 4> { return {100, 0, 0, 255}; });
    Device().Clear(kClearAll, {0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 0);
    DrawGUITexture({20.0f, 20.0f, 20.0f, 20.0f}, &dim, kUntinted, twice);
    EXPECT_TRUE(IsNearColor(GuiPixel(30, 30), {200, 0, 0, 255}, 4));
}

// Without a material the shared one draws: made once from the engine's own shader, kept out of saved files and
// the hierarchy, and blind to a scale or offset that was left on its texture.
TEST_F(GUITextureDraw, TheSharedMaterialDrawsWhenNoneIsGiven)
{
    auto files = std::make_unique<PathNamePersistentManager>();
    InitializeBuiltinResources();
    const BuiltinResourceEntry* entry =
        GetBuiltinResourceTable().FindBuiltinResourceEntry("Internal-GUITexture.shader", ClassID::Shader);
    ASSERT_NE(entry, nullptr);
    auto* shader = static_cast<Shader*>(CreateObjectFromClassID(ClassID::Shader, entry->instanceID));
    shader->ResetDefaults();
    shader->SetScriptText(ReadSourceFile("Content/Builtin/Internal-GUITexture.shader"), false);

    Material* shared = GetGUITextureMaterial();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared, GetGUITextureMaterial());
    EXPECT_EQ(shared->GetShader(), shader);
    EXPECT_EQ(shared->GetHideFlags(), HideFlags::HideAndDontSave);

    const std::int32_t mainTex = Fenwright::FastPropertyName::Init("_MainTex");
    shared->SetTextureScale(mainTex, {0.5f, 0.5f});
    shared->SetTextureOffset(mainTex, {0.5f, 0.5f});
    Texture2D& halves = MakeTexture(4, 4, [](int x, int) -> std::array<std::uint8_t, 4> {
        return x < 2 ? std::array<std::uint8_t, 4>{255, 0, 0, 255} : std::array<std::uint8_t, 4>{0, 0, 255, 255};
    });
    DrawGUITexture({20.0f, 20.0f, 40.0f, 40.0f}, &halves, kUntinted, nullptr);
    EXPECT_TRUE(IsNearColor(GuiPixel(22, 40), {255, 0, 0, 255})) << "the left half at the left";
    EXPECT_TRUE(IsNearColor(GuiPixel(58, 40), {0, 0, 255, 255})) << "the right half at the right";
    files.reset();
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
