// GUI texts drawn by a camera's GUI layer on the real device, their pixels read back: placement, colour and order,
// the hit test, a font texture that overflows while text is on screen, and Japanese through the fallback families.
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Material.h"
#include "Gui/GUIElement.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Transform.h"
#include "Tests/Gui/GUILayerTest.h"
#include "Text/DynamicFontTexture.h"
#include "Text/FontFaces.h"
#include "Text/TextMeshGenerator.h"

#include <gmock/gmock.h>

namespace
{
using GUILayerDraw = GUILayerTest;

TEST_F(GUILayerDraw, TextsArePlacedByTheirViewportPositionAnchorAndColour)
{
    Font& font = MakeFont(24);
    Camera& camera = MakeCamera();
    // Upper left at the centre, white; lower right at the bottom right corner, red.
    MakeText("Velto", font, {0.5f, 0.5f, 0.0f});
    GUIText& corner = MakeText("GUI", font, {1.0f, 0.0f, 0.0f}, {255, 60, 40, 255});
    corner.SetAnchor(8);
    RenderCamera(camera);
    SavePicture("TextsByViewportPosition");

    // The white text hangs right of and below the centre pixel (128, 64); nothing of it is above or left of it.
    EXPECT_GT(CountLit(128, 30, 90, 34, 1), 40);
    EXPECT_EQ(CountLit(0, 64, 128, 64, 1), 0);
    EXPECT_EQ(CountLit(60, 30, 66, 34, 1), 0);
    // The red one sits in the corner: red ink, no green ink.
    EXPECT_GT(CountLit(200, 0, 56, 30, 0), 20);
    EXPECT_EQ(CountLit(200, 0, 56, 30, 1), 0);
}

// Whatever its alignment, a one-line text starts at its anchor; the pixel offset moves it.
TEST_F(GUILayerDraw, EveryAlignmentStartsAtTheAnchorAndThePixelOffsetMovesIt)
{
    Font& font = MakeFont(24);
    Camera& camera = MakeCamera();
    GUIText& text = MakeText("MMM", font, {0.25f, 0.5f, 0.0f});
    for (const int alignment : {0, 1, 2})
    {
        text.SetAlignment(alignment);
        text.SetPixelOffset({0.0f, 0.0f});
        RenderCamera(camera);
        EXPECT_GT(CountLit(64, 30, 100, 34, 1), 40) << "alignment " << alignment;
        EXPECT_EQ(CountLit(0, 0, 64, 128, 1), 0) << "alignment " << alignment;
        text.SetPixelOffset({64.0f, 0.0f});
        RenderCamera(camera);
        EXPECT_GT(CountLit(128, 30, 100, 34, 1), 40) << "alignment " << alignment;
        EXPECT_EQ(CountLit(0, 0, 128, 128, 1), 0) << "alignment " << alignment;
    }
    // Twenty pixels down: nothing is left of the line where it stood.
    text.SetAlignment(0);
    text.SetPixelOffset({0.0f, -20.0f});
    RenderCamera(camera);
    EXPECT_GT(CountLit(64, 10, 100, 34, 1), 40);
    EXPECT_EQ(CountLit(0, 48, 256, 80, 1), 0);
}

// A position that falls between pixels draws at the nearer one: 128.6 pixels across draws as 129 does.
TEST_F(GUILayerDraw, APositionBetweenPixelsDrawsAtTheNearerOne)
{
    Font& font = MakeFont(24);
    Camera& camera = MakeCamera();
    GUIText& text = MakeText("MMM", font, {129.0f / kScreenWidth, 0.5f, 0.0f});
    RenderCamera(camera);
    ASSERT_GT(CountLit(129, 30, 100, 34, 1), 40);
    const std::vector<std::uint8_t> atPixel = ReadRect(0, 0, kScreenWidth, kScreenHeight);
    text.GetGameObject()->GetTransform()->SetLocalPosition({128.6f / kScreenWidth, 0.5f, 0.0f});
    RenderCamera(camera);
    EXPECT_EQ(ReadRect(0, 0, kScreenWidth, kScreenHeight), atPixel);
}

// A material of the text's own, as a script's read of the text's material makes it, tints the text with its colour.
TEST_F(GUILayerDraw, TheColourOfTheTextsOwnMaterialTintsIt)
{
    Font& font = MakeFont(24);
    Camera& camera = MakeCamera();
    GUIText& text = MakeText("MMM", font, {0.25f, 0.5f, 0.0f});
    Material* own = Material::CreateMaterialCopy(*font.GetDefaultMaterial(), HideFlags::None);
    own->SetColor(Fenwright::FastPropertyName::Init("_Color"), ColorRGBAf{0.0f, 1.0f, 0.0f, 1.0f});
    text.SetMaterial(own);
    RenderCamera(camera);
    SavePicture("TextTintedByItsMaterial");
    EXPECT_GT(CountLit(64, 30, 100, 34, 1), 40) << "green ink";
    EXPECT_EQ(CountLit(64, 30, 100, 34, 0), 0) << "no red ink";
}

TEST_F(GUILayerDraw, TheScreenRectangleFollowsAnchorOffsetAndScale)
{
    Font& font = MakeFont(20);
    GUIText& text = MakeText("Box", font, {0.5f, 0.5f, 0.0f});
    const Rectf upperLeft = text.GetScreenRect({});
    ASSERT_GT(upperLeft.width, 10.0f);
    // Upper left at the centre pixel: the block hangs below it (screen y grows upwards).
    EXPECT_EQ(upperLeft.x, 128.0f);
    EXPECT_EQ(upperLeft.y + upperLeft.height, 64.0f);

    text.SetAnchor(4);
    const Rectf centred = text.GetScreenRect({});
    EXPECT_NEAR(centred.x + centred.width * 0.5f, 128.0f, 1.0f);
    EXPECT_NEAR(centred.y + centred.height * 0.5f, 64.0f, 1.0f);

    text.SetAnchor(0);
    text.SetPixelOffset({10.0f, -5.0f});
    const Rectf moved = text.GetScreenRect({});
    EXPECT_EQ(moved.x, upperLeft.x + 10.0f);
    EXPECT_EQ(moved.y, upperLeft.y - 5.0f);

    // Without pixel-correct mode the object's scale sizes the text, which still hangs below its position.
    text.SetPixelCorrect(false);
    const Rectf scaled = text.GetScreenRect({});
    EXPECT_EQ(scaled.x, 128.0f);
    EXPECT_NEAR(scaled.y + scaled.height, 64.0f, 0.01f);
    EXPECT_GT(scaled.height, 0.0f);
    text.GetGameObject()->GetTransform()->SetLocalScale({2.0f, 2.0f, 1.0f});
    const Rectf doubled = text.GetScreenRect({});
    EXPECT_NEAR(doubled.width, 2.0f * scaled.width, 0.01f);
    EXPECT_NEAR(doubled.height, 2.0f * scaled.height, 0.01f);
}

// Without pixel-correct mode the drawn text grows with its object's scale as its rectangle does.
TEST_F(GUILayerDraw, ADoubledScaleDrawsTheTextTwiceAsLarge)
{
    Font& font = MakeFont(20);
    Camera& camera = MakeCamera();
    GUIText& text = MakeText("MM", font, {0.1f, 0.9f, 0.0f});
    text.SetPixelCorrect(false);
    RenderCamera(camera);
    const int plain = CountLit(0, 0, 256, 128, 1);
    ASSERT_GT(plain, 20);
    Device().Clear(kClearAll, {0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 0);
    text.GetGameObject()->GetTransform()->SetLocalScale({2.0f, 2.0f, 1.0f});
    RenderCamera(camera);
    EXPECT_GT(CountLit(0, 0, 256, 128, 1), 3 * plain);
}

TEST_F(GUILayerDraw, ALargerZIsDrawnOnTopAndIsWhatTheHitTestFinds)
{
    Font& font = MakeFont(40);
    Camera& camera = MakeCamera();
    GUIText& back = MakeText("MM", font, {0.25f, 0.75f, 2.0f}, {255, 0, 0, 255});
    GUIText& front = MakeText("MM", font, {0.25f, 0.75f, 1.0f}, {0, 255, 0, 255});
    RenderCamera(camera);
    SavePicture("ZOrder");
    // Red, with z 2, covers green.
    EXPECT_GT(CountLit(64, 64, 64, 32, 0), 50);
    EXPECT_EQ(CountLit(64, 64, 64, 32, 1), 0);

    GUILayer& layer = *camera.GetGameObject()->QueryComponent<GUILayer>();
    const Rectf rect = back.GetScreenRect({});
    const Vector2f inside{rect.x + 2.0f, rect.y + 2.0f};
    EXPECT_EQ(layer.HitTest(inside), &back);
    EXPECT_EQ(layer.HitTest({rect.x, rect.y}), &back) << "the left and bottom edges hit";
    EXPECT_EQ(layer.HitTest({rect.x + rect.width, rect.y + 2.0f}), nullptr) << "the right edge does not";
    EXPECT_EQ(layer.HitTest({250.0f, 2.0f}), nullptr);
    EXPECT_EQ(layer.HitTest({-1.0f, 2.0f}), nullptr) << "outside the viewport";

    // Layer 2 is drawn but never hit; a disabled text stays in the set until the next render.
    back.GetGameObject()->SetLayer(2);
    EXPECT_EQ(layer.HitTest(inside), &front);
    front.SetEnabled(false);
    EXPECT_EQ(layer.HitTest(inside), &front);
    RenderCamera(camera);
    EXPECT_EQ(layer.HitTest(inside), nullptr);
    EXPECT_GT(CountLit(64, 64, 64, 32, 0), 50);

    // A camera that does not see a text's layer draws nothing of it.
    camera.SetCullingMask(~(1u << 2));
    Device().Clear(kClearAll, {0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 0);
    RenderCamera(camera);
    EXPECT_EQ(CountLit(64, 64, 64, 32, 0), 0);
}

// Of two texts with the same z the one with the smaller instance ID is hit; a text that runs past the window is hit
// only inside it.
TEST_F(GUILayerDraw, EqualDepthsHitTheSmallerIDAndNothingIsHitOutsideTheView)
{
    Font& font = MakeFont(40);
    Camera& camera = MakeCamera();
    GUIText& one = MakeText("MM", font, {0.25f, 0.75f, 1.0f});
    GUIText& other = MakeText("MM", font, {0.25f, 0.75f, 1.0f});
    GUIText& older = one.GetInstanceID() < other.GetInstanceID() ? one : other;
    GUIText& edge = MakeText("MMMM", font, {0.9f, 0.25f, 0.0f});
    RenderCamera(camera);

    GUILayer& layer = *camera.GetGameObject()->QueryComponent<GUILayer>();
    const Rectf rect = older.GetScreenRect({});
    EXPECT_EQ(layer.HitTest({rect.x + 2.0f, rect.y + 2.0f}), &older);

    const Rectf past = edge.GetScreenRect({});
    const float windowWidth = GetRenderManager().GetWindowRect().width;
    ASSERT_GT(past.x + past.width, windowWidth + 4.0f);
    const float y = past.y + past.height - 4.0f;
    EXPECT_EQ(layer.HitTest({windowWidth - 2.0f, y}), &edge);
    EXPECT_EQ(layer.HitTest({windowWidth + 2.0f, y}), nullptr) << "past the view, though inside the text";
    EXPECT_EQ(layer.HitTest({windowWidth, y}), nullptr) << "the right edge of the view is past it";
}

// The hit test maps a screen point through the camera's viewport onto the window: outside the viewport nothing is
// hit, and the point's place in the viewport is scaled by the window, not the viewport. Only layers the camera sees
// are hit, and an element's rectangle holds its bottom edge but not its top.
TEST_F(GUILayerDraw, TheHitTestGoesThroughTheCamerasViewportAndMask)
{
    Font& font = MakeFont(40);
    Camera& camera = MakeCamera();
    GUILayer& layer = *camera.GetGameObject()->QueryComponent<GUILayer>();
    GUIText& middle = MakeText("MM", font, {0.25f, 0.75f, 0.0f});
    GUIText& high = MakeText("MM", font, {0.6f, 0.9f, 0.0f});
    high.SetAnchor(6);
    GUIText& low = MakeText("MM", font, {0.75f, 0.1f, 0.0f});
    RenderCamera(camera);

    const Rectf r = middle.GetScreenRect({});
    EXPECT_EQ(layer.HitTest({r.x + 2.0f, r.y}), &middle) << "the bottom edge hits";
    EXPECT_EQ(layer.HitTest({r.x + 2.0f, r.y + r.height}), nullptr) << "the top edge does not";
    const Rectf above = high.GetScreenRect({});
    ASSERT_GT(above.y + above.height, kScreenHeight + 4.0f);
    EXPECT_EQ(layer.HitTest({above.x + 2.0f, kScreenHeight - 2.0f}), &high);
    EXPECT_EQ(layer.HitTest({above.x + 2.0f, kScreenHeight + 2.0f}), nullptr) << "above the view";
    const Rectf below = low.GetScreenRect({});
    ASSERT_LT(below.y, -4.0f);
    EXPECT_EQ(layer.HitTest({below.x + 2.0f, 2.0f}), &low);
    EXPECT_EQ(layer.HitTest({below.x + 2.0f, -2.0f}), nullptr) << "below the view";

    camera.SetCullingMask(~1u);
    EXPECT_EQ(layer.HitTest({r.x + 2.0f, r.y + 2.0f}), nullptr) << "the camera does not see layer 0";
    camera.SetCullingMask(~0u);

    // The right half of the window: its middle is the middle of the window for the elements.
    camera.SetNormalizedViewportRect({0.5f, 0.0f, 0.5f, 1.0f});
    const float x = kScreenWidth * 0.5f + (r.x + 2.0f) * 0.5f;
    EXPECT_EQ(layer.HitTest({x, r.y + 2.0f}), &middle);
    EXPECT_EQ(layer.HitTest({r.x + 2.0f, r.y + 2.0f}), nullptr) << "left of the viewport";
}

// Elements join and leave the set at a render: one enabled and disabled again in between never joins it. The order
// is that of the local z, and an element destroyed since the last render is passed over.
TEST_F(GUILayerDraw, TheSetChangesAtARenderAndOrdersByLocalDepth)
{
    Font& font = MakeFont(40);
    Camera& camera = MakeCamera();
    GUILayer& layer = *camera.GetGameObject()->QueryComponent<GUILayer>();
    GUIText& red = MakeText("MM", font, {0.25f, 0.75f, 1.0f}, {255, 0, 0, 255});
    red.SetEnabled(false);
    RenderCamera(camera);
    const Rectf r = red.GetScreenRect({});
    const Vector2f inside{r.x + 2.0f, r.y + 2.0f};
    EXPECT_EQ(CountLit(64, 64, 64, 32, 0), 0) << "never joined";
    EXPECT_EQ(layer.HitTest(inside), nullptr);
    red.SetEnabled(true);
    RenderCamera(camera);
    EXPECT_GT(CountLit(64, 64, 64, 32, 0), 50);
    EXPECT_EQ(layer.HitTest(inside), &red);

    // Red lies under a parent ten units deep, which does not make it deeper: green's local z of 2 is on top.
    GameObject& holder = CreateGameObjectWithTransform("Holder");
    holder.GetTransform()->SetLocalPosition({0.0f, 0.0f, 10.0f});
    red.GetGameObject()->GetTransform()->SetParent(holder.GetTransform(), ReparentMode::KeepLocalValues);
    GUIText& green = MakeText("MM", font, {0.25f, 0.75f, 2.0f}, {0, 255, 0, 255});
    RenderCamera(camera);
    EXPECT_EQ(CountLit(64, 64, 64, 32, 0), 0);
    EXPECT_GT(CountLit(64, 64, 64, 32, 1), 50);
    EXPECT_EQ(layer.HitTest(inside), &green);

    DestroyObjectImmediate(green.GetGameObject());
    EXPECT_EQ(layer.HitTest(inside), &red);

    // A disabled GUI layer draws nothing.
    layer.SetEnabled(false);
    RenderCamera(camera);
    EXPECT_EQ(CountLit(64, 64, 64, 32, 0), 0);
}

TEST_F(GUILayerDraw, AFontTextureThatOverflowsGrowsAndTextAlreadyShownStaysRight)
{
    Font& font = MakeFont(64);
    DynamicFontTexture& glyphs = *font.GetDynamicTexture();
    Camera& camera = MakeCamera();
    GUIText& shown = MakeText("Hello", font, {0.05f, 0.95f, 0.0f});
    RenderCamera(camera);
    const std::vector<std::uint8_t> before = ReadRect(0, 56, 256, 72);
    ASSERT_GT(CountLit(0, 56, 256, 72, 1), 300);
    ASSERT_EQ(glyphs.GetTexWidth(), 256);

    int rebuilds = 0;
    glyphs.SetTextureRebuiltCallback([&rebuilds] { ++rebuilds; });
    // Far more glyphs of this size than 256 x 256 holds, in the same frame.
    MakeText("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", font, {0.0f, 0.4f, 0.0f});
    RenderCamera(camera);
    SavePicture("OverflowedFontTexture");
    EXPECT_EQ(rebuilds, 1);
    EXPECT_GT(glyphs.GetTexWidth() * glyphs.GetTexHeight(), 256 * 256);

    // The first text, laid out again with the new texture coordinates, shows the same pixels, in this frame and the
    // next.
    EXPECT_EQ(ReadRect(0, 56, 256, 72), before);
    RenderCamera(camera);
    EXPECT_EQ(ReadRect(0, 56, 256, 72), before);
    // Every character of the long text has its glyph in the texture.
    for (const char16_t c : std::u16string(u"AZaz09Hello"))
        EXPECT_NE(glyphs.GetCharacterInfo(c, 0, 0), nullptr) << static_cast<char>(c);
    EXPECT_EQ(shown.GetText(), "Hello");

    // The texture's stored pixels follow the glyphs, and its device copy is the only one: unloading it keeps it.
    const auto* texture = ObjectCast<Texture2D>(font.GetTexture());
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->GetRawImageData(), nullptr);
    EXPECT_TRUE(std::equal(glyphs.GetPixels().begin(), glyphs.GetPixels().end(), texture->GetRawImageData()));
    ObjectCast<Texture2D>(font.GetTexture())->UnloadFromDevice(false);
    RenderCamera(camera);
    EXPECT_EQ(ReadRect(0, 56, 256, 72), before);
}

TEST_F(GUILayerDraw, JapaneseIsDrawnFromTheFallbackFamilies)
{
    // The font's own data and family have no Japanese; the fallback list does.
    Font& font = MakeFont(32);
    Camera& camera = MakeCamera();
    MakeText("日本語のテキスト", font, {0.05f, 0.8f, 0.0f}, {255, 230, 120, 255});
    MakeText("and Latin", font, {0.05f, 0.4f, 0.0f});
    RenderCamera(camera);
    SavePicture("JapaneseFallback");
    const CharacterInfo* nichi = font.GetDynamicTexture()->GetCharacterInfo(u'日', 0, 0);
    ASSERT_NE(nichi, nullptr);
    EXPECT_GT(nichi->vert.width, 10.0f);
    EXPECT_GT(CountLit(0, 64, 256, 50, 0), 400);
    bool opened = false;
    ASSERT_NE(font.GetFaces(), nullptr);
    EXPECT_TRUE(font.GetFaces()->HasCachedFace({"Hiragino Kaku Gothic ProN", 0}, &opened));
    EXPECT_TRUE(opened) << "the device's Japanese family of the fallback list";
}

TEST_F(GUILayerDraw, KernedPairsMoveCloser)
{
    Font& font = MakeFont(40);
    TextMeshSettings settings;
    settings.font = font.GetDynamicTexture();
    // The upper left corner of the second character's quad.
    const auto secondX = [&](std::u16string_view text) {
        return GetTextMeshGenerator(text, settings, 0)->GetVertices()[4 * (text.size() - 1)].x;
    };
    const float plain = secondX(u"AV");
    font.SetKerningValues({{{u'A', u'V'}, -6.0f}});
    ClearTextMeshGeneratorCache();
    EXPECT_EQ(secondX(u"AV"), plain - 6.0f);
    EXPECT_EQ(secondX(u"VA"), GetTextMeshGenerator(u"V", settings, 0)->GetCursorPosition({}, 1).x +
                                  font.GetDynamicTexture()->GetCharacterInfo(u'A', 0, 0)->vert.x)
        << "only the pair in its order";
    // At twice the size, twice the offset.
    settings.fontSize = 80;
    const float large = secondX(u"AV");
    font.SetKerningValues({});
    ClearTextMeshGeneratorCache();
    EXPECT_EQ(secondX(u"AV"), large + 12.0f);
}
} // namespace
