// Styles drawn on the real device through the clip stack: text and backgrounds land on the pixels the GUI
// coordinates name, and the clip texture cuts them at the edge of a group. Pictures go to /tmp/velto-gui.
#include "Assets/Files/PathNamePersistentManager.h"
#include "Assets/Resources/BuiltinResourceTable.h"
#include "Core/Math/Quaternionf.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/Shader.h"
#include "Graphics/Shaders/ShaderGlobals.h"
#include "Graphics/Textures/BuiltinTextures.h"
#include "Graphics/Textures/TextureFromFunction.h"
#include "Gui/GUIClipTexture.h"
#include "Gui/GUIControls.h"
#include "Gui/GUIState.h"
#include "Gui/GUIStyle.h"
#include "Gui/GUIStyleTextGenerator.h"
#include "Platform/ScreenManager.h"
#include "Tests/Gui/GUILayerTest.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/SourceFolder.h"
#include "Text/TextMeshGenerator.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <optional>

namespace
{
constexpr const char* kGUIShaders[] = {"Internal-GUITexture.shader", "Internal-GUITextureBlit.shader",
                                       "Internal-GUITextureClip.shader", "Internal-GUITextureClipText.shader"};

class GUIStyleDrawTest : public GUILayerTest
{
protected:
    void SetUp() override
    {
        GUILayerTest::SetUp();
        // The GUI's shaders where the engine looks for its own resources.
        m_Files.emplace();
        InitializeBuiltinResources();
        for (const char* name : kGUIShaders)
        {
            const BuiltinResourceEntry* entry =
                GetBuiltinResourceTable().FindBuiltinResourceEntry(name, ClassID::Shader);
            ASSERT_NE(entry, nullptr) << name;
            auto* shader = static_cast<Shader*>(CreateObjectFromClassID(ClassID::Shader, entry->instanceID));
            shader->ResetDefaults();
            shader->SetScriptText(ReadSourceFile(std::string("Content/Builtin/") + name), false);
            m_Mapper->AddShader(*shader, shader->GetParsedName());
        }
        InitializeBuiltinTextures();
        CreateScreenManager();
        GetScreenManager()->SetNativeSize(kScreenWidth, kScreenHeight);
        CreateGUIState();
        m_Font = &MakeFont(16);
        GUIStyle::SetDefaultFont(m_Font);
        m_Style.m_Normal.m_TextColor = {1.0f, 1.0f, 1.0f, 1.0f};
        Device().Clear(kClearAll, {0.05f, 0.07f, 0.16f, 1.0f}, 1.0f, 0);
    }

    void TearDown() override
    {
        DestroyGUIState();
        DestroyScreenManager();
        ResetBuiltinTextures();
        m_Files.reset();
        GUILayerTest::TearDown();
    }

    // A repaint pass of the clip stack, as a script's GUI pass begins.
    InputEvent& BeginRepaint()
    {
        GUIState& state = GetGUIState();
        InputEvent& event = state.GetEvent();
        event.type = InputEventType::Repaint;
        state.clipState.BeginOnGUI(event);
        return event;
    }

    void DrawLabel(const Rectf& position, std::u16string text)
    {
        m_Style.Draw(GetGUIState(), position, {std::move(text), {}, {}}, false, false, false, false);
    }

    // Lit pixels of a rect given in GUI coordinates (from the top left).
    int LitInGUIRect(int x, int y, int width, int height, int channel = 0)
    {
        return CountLit(x, kScreenHeight - y - height, width, height, channel);
    }

    std::optional<PathNamePersistentManager> m_Files;
    Font* m_Font = nullptr;
    GUIStyle m_Style;
};

TEST_F(GUIStyleDrawTest, ALabelLandsWhereItsGUIRectSays)
{
    BeginRepaint();
    DrawLabel({20.0f, 10.0f, 200.0f, 30.0f}, u"WWWW MMMM");
    SavePicture("gui-label");
    EXPECT_GT(LitInGUIRect(20, 10, 120, 24), 100);
    EXPECT_LT(LitInGUIRect(20, 10, 120, 24), 900) << "the glyphs' shapes, not their filled boxes";
    const std::vector<std::uint8_t> label = ReadRect(20, kScreenHeight - 10 - 24, 120, 24);
    std::uint8_t brightest = 0;
    for (std::size_t i = 0; i < label.size(); i += 4)
        brightest = std::max(brightest, label[i]);
    EXPECT_GE(brightest, 250) << "white text at its full strength";
    EXPECT_EQ(LitInGUIRect(0, 60, kScreenWidth, 68), 0) << "nothing below the label";
}

// The background in the GUI's background colour, the text in its content colour inside the style's padding.
TEST_F(GUIStyleDrawTest, TheBackgroundTakesItsColourAndTheTextSitsInsideThePadding)
{
    auto* white = CreateObject<Texture2D>();
    white->ResetDefaults();
    white->InitTexture(2, 2, kTexFormatRGBA32, 0, 1);
    std::fill_n(white->GetRawImageData(), 2 * 2 * 4, std::uint8_t{255});
    white->UpdateImageData();
    m_Style.m_Normal.m_Background = PPtr<Texture2D>(white);
    m_Style.m_Padding = {60, 0, 0, 0};
    // The background reaches 10 below the control.
    m_Style.m_Overflow = {0, 0, 0, 10};
    GUIState& state = GetGUIState();
    state.backgroundColor = {0.0f, 1.0f, 0.0f, 1.0f};
    state.contentColor = {1.0f, 0.0f, 0.0f, 1.0f};
    BeginRepaint();
    DrawLabel({20.0f, 10.0f, 200.0f, 30.0f}, u"WWWW");
    SavePicture("gui-background-padding");
    constexpr int kGreen = 1;
    EXPECT_EQ(LitInGUIRect(20, 10, 58, 30, kGreen), 58 * 30) << "the background is green";
    EXPECT_EQ(LitInGUIRect(20, 40, 58, 10, kGreen), 58 * 10) << "the overflow is green too";
    EXPECT_EQ(LitInGUIRect(20, 10, 58, 30), 0) << "no red text in the padding";
    EXPECT_EQ(LitInGUIRect(0, 50, kScreenWidth, 78, kGreen), 0) << "nothing below the control";
    EXPECT_GT(LitInGUIRect(80, 10, 80, 24), 50) << "red text after it";
}

// A toggle paints its "on" state exactly while its value is true.
TEST_F(GUIStyleDrawTest, AToggleIsDrawnOnWhileItsValueIsTrue)
{
    auto* white = CreateObject<Texture2D>();
    white->ResetDefaults();
    white->InitTexture(2, 2, kTexFormatRGBA32, 0, 1);
    std::fill_n(white->GetRawImageData(), 2 * 2 * 4, std::uint8_t{255});
    white->UpdateImageData();
    m_Style.m_OnNormal.m_Background = PPtr<Texture2D>(white);
    constexpr int kToggleID = 5;
    BeginRepaint();
    EXPECT_TRUE(DoToggle(GetGUIState(), {20.0f, 10.0f, 40.0f, 20.0f}, true, {}, m_Style, kToggleID));
    EXPECT_FALSE(DoToggle(GetGUIState(), {20.0f, 60.0f, 40.0f, 20.0f}, false, {}, m_Style, kToggleID + 1));
    EXPECT_EQ(LitInGUIRect(20, 10, 40, 20), 40 * 20) << "on";
    EXPECT_EQ(LitInGUIRect(20, 60, 40, 20), 0) << "off";
}

// A control is culled only when it lies wholly above or below the visible area.
TEST_F(GUIStyleDrawTest, AControlPartlyAboveTheVisibleAreaIsDrawn)
{
    InputEvent& event = BeginRepaint();
    GUIClipState& clip = GetGUIState().clipState;
    clip.Push(event, {0.0f, 20.0f, 256.0f, 80.0f}, {}, {}, false);
    DrawLabel({20.0f, -6.0f, 200.0f, 30.0f}, u"WWWW MMMM");
    clip.Pop(event);
    EXPECT_GT(LitInGUIRect(20, 20, 150, 20), 20) << "the part inside the group";
}

TEST_F(GUIStyleDrawTest, AGroupCutsItsTextAtItsEdge)
{
    InputEvent& event = BeginRepaint();
    GUIClipState& clip = GetGUIState().clipState;
    clip.Push(event, {20.0f, 10.0f, 60.0f, 60.0f}, {}, {}, false);
    DrawLabel({0.0f, 0.0f, 200.0f, 30.0f}, u"WWWW MMMM WWWW");
    clip.Pop(event);
    SavePicture("gui-clipped");
    EXPECT_GT(LitInGUIRect(20, 10, 60, 24), 50) << "inside the group";
    EXPECT_EQ(LitInGUIRect(82, 0, 150, 60), 0) << "cut at the group's right edge";
}

// A group cuts what it holds with a hard edge: the columns just inside its sides are drawn in full and those just
// outside not at all, however few texels the clip texture spreads over the group.
TEST_F(GUIStyleDrawTest, AGroupCutsAFilledRectSharplyAtBothSides)
{
    InputEvent& event = BeginRepaint();
    GUIClipState& clip = GetGUIState().clipState;
    clip.Push(event, {20.0f, 10.0f, 60.0f, 60.0f}, {}, {}, false);
    DrawGUIStyleTexture({-20.0f, 0.0f, 200.0f, 40.0f}, GetBuiltinWhiteTexture(), {1.0f, 1.0f, 1.0f, 1.0f}, 0, 0, 0, 0);
    clip.Pop(event);
    const auto red = [&](int x) { return ReadRect(x, kScreenHeight - 30, 1, 1)[0]; };
    EXPECT_EQ(red(20), 255);
    EXPECT_EQ(red(79), 255);
    EXPECT_LT(red(19), 64);
    EXPECT_LT(red(80), 64);
}

// The GUI keeps the names of its clip texture and of its text material's values for good. When the engine starts
// again with other names interned first, each of those names has another id, and the text is still drawn and cut.
TEST_F(GUIStyleDrawTest, AfterTheEngineStartsAgainTheGroupStillCutsItsText)
{
    for (const bool again : {false, true})
    {
        SCOPED_TRACE(again ? "started again" : "first start");
        if (again)
            StartAgainWithOtherIDs();
        InputEvent& event = BeginRepaint();
        GUIClipState& clip = GetGUIState().clipState;
        clip.Push(event, {20.0f, 10.0f, 60.0f, 60.0f}, {}, {}, false);
        DrawLabel({0.0f, 0.0f, 200.0f, 30.0f}, u"WWWW MMMM WWWW");
        clip.Pop(event);
        EXPECT_GT(LitInGUIRect(20, 10, 60, 24), 50) << "inside the group";
        EXPECT_EQ(LitInGUIRect(82, 0, 150, 60), 0) << "cut at the group's right edge";
    }
}
} // namespace

namespace
{
TEST_F(GUIStyleDrawTest, AWrappingStyleNeedsAtLeast32UnitsAndItsWidestLineAtMost)
{
    m_Style.m_Padding = {3, 5, 0, 0};
    const GUIContent text{u"a rather long line of text", {}, {}};
    float minWidth = 0.0f;
    float maxWidth = 0.0f;
    m_Style.CalcMinMaxWidth(GetGUIState(), text, minWidth, maxWidth);
    EXPECT_EQ(minWidth, maxWidth) << "without wrapping";
    EXPECT_GT(maxWidth, 100.0f);
    m_Style.m_WordWrap = true;
    float wrappedMin = 0.0f;
    float wrappedMax = 0.0f;
    m_Style.CalcMinMaxWidth(GetGUIState(), text, wrappedMin, wrappedMax);
    EXPECT_EQ(wrappedMin, 32.0f + 8.0f);
    EXPECT_EQ(wrappedMax, maxWidth);

    const Vector2f size = m_Style.CalcSize(GetGUIState(), text);
    EXPECT_EQ(size.x, maxWidth) << "measured unwrapped, padding included";
    const float narrow = m_Style.CalcHeight(GetGUIState(), text, 60.0f);
    EXPECT_GT(narrow, size.y) << "wrapped at 60 the text takes more lines";
}
} // namespace

namespace
{
// A wrapped text beside an image wraps in what the image leaves of the rect, the image scaled to fit it; an image-only
// style makes no text at all.
TEST_F(GUIStyleDrawTest, AnImageLeftOfAWrappedTextNarrowsItsWrapWidth)
{
    Texture2D* image = CreateObject<Texture2D>();
    image->ResetDefaults();
    ASSERT_TRUE(image->InitTexture(64, 32, kTexFormatRGBA32, 0));
    const GUIContent withImage{u"words", {}, PPtr<Texture>(image)};
    const GUIContent textOnly{u"words", {}, {}};
    const Rectf rect{0.0f, 0.0f, 100.0f, 16.0f};
    const auto left = static_cast<int>(ImagePosition::ImageLeft);
    const auto above = static_cast<int>(ImagePosition::ImageAbove);
    const struct
    {
        const GUIContent& content;
        bool wordWrap;
        int imagePosition;
        float wrapWidth;
    } cases[] = {
        {withImage, true, left, 100.0f - 32.0f}, // 64 x 32 in 16 high: scaled by a half
        {textOnly, true, left, 100.0f},
        {withImage, true, above, 100.0f},
        {withImage, false, left, 0.0f},
    };
    for (const auto& c : cases)
    {
        const TextMeshGenerator* generator =
            GetStyleTextGenerator(rect, c.content, m_Font, 0, c.wordWrap, false, {}, 0, 0, c.imagePosition);
        ASSERT_NE(generator, nullptr);
        EXPECT_EQ(generator->GetSettings().wordWrapWidth, c.wrapWidth)
            << c.imagePosition << (c.wordWrap ? " wrapped" : " unwrapped");
    }
    EXPECT_EQ(GetStyleTextGenerator(rect, withImage, m_Font, 0, true, false, {}, 0, 0,
                                    static_cast<int>(ImagePosition::ImageOnly)),
              nullptr);
}
} // namespace

namespace
{
// Beside, above, alone or left out: each image position sums the text and the image its own way, padding added.
TEST_F(GUIStyleDrawTest, EachImagePositionMeasuresTheTextAndTheImageItsOwnWay)
{
    Texture2D* image = CreateObject<Texture2D>();
    image->ResetDefaults();
    ASSERT_TRUE(image->InitTexture(64, 32, kTexFormatRGBA32, 0));
    const GUIContent withImage{u"words", {}, PPtr<Texture>(image)};
    m_Style.m_ImagePosition = static_cast<int>(ImagePosition::TextOnly);
    float textWidth = 0.0f;
    float ignored = 0.0f;
    m_Style.CalcMinMaxWidth(GetGUIState(), {u"words", {}, {}}, textWidth, ignored);
    const float textHeight = m_Style.CalcHeight(GetGUIState(), {u"words", {}, {}}, 1000.0f);
    ASSERT_GT(textWidth, 0.0f);
    ASSERT_LT(textWidth, 64.0f) << "narrower than the image";
    ASSERT_LT(textHeight, 32.0f) << "lower than the image";

    m_Style.m_Padding = {1, 2, 3, 4};
    const struct
    {
        ImagePosition position;
        float width;
        float height;
    } cases[] = {
        {ImagePosition::ImageLeft, textWidth + 64.0f, 32.0f},
        {ImagePosition::ImageAbove, 64.0f, textHeight + 32.0f},
        {ImagePosition::ImageOnly, 64.0f, 32.0f},
        {ImagePosition::TextOnly, textWidth, textHeight},
    };
    for (const auto& c : cases)
    {
        m_Style.m_ImagePosition = static_cast<int>(c.position);
        float minWidth = 0.0f;
        float maxWidth = 0.0f;
        m_Style.CalcMinMaxWidth(GetGUIState(), withImage, minWidth, maxWidth);
        EXPECT_EQ(minWidth, c.width + 3.0f) << static_cast<int>(c.position);
        EXPECT_EQ(maxWidth, c.width + 3.0f) << static_cast<int>(c.position);
        EXPECT_EQ(m_Style.CalcHeight(GetGUIState(), withImage, 1000.0f), c.height + 7.0f)
            << static_cast<int>(c.position);
    }
}

TEST_F(GUIStyleDrawTest, UnderATurnedMatrixTheGroupStillCutsItsText)
{
    InputEvent& event = BeginRepaint();
    GUIClipState& clip = GetGUIState().clipState;
    // A quarter turn about (128, 64): the group's row of text runs downwards from its turned corner.
    Matrix4x4f turn;
    turn.SetTRS({128.0f, 64.0f, 0.0f}, EulerToQuaternion({0.0f, 0.0f, 1.5707964f}), {1.0f, 1.0f, 1.0f});
    Matrix4x4f back;
    back.SetTranslate({-128.0f, -64.0f, 0.0f});
    clip.SetMatrix(event, turn * back);
    clip.Push(event, {100.0f, 40.0f, 50.0f, 24.0f}, {}, {}, false);
    DrawLabel({0.0f, 0.0f, 200.0f, 24.0f}, u"WWWW MMMM WWWW");
    clip.Pop(event);
    SavePicture("gui-turned");
    // The group (100, 40)-(150, 64) turned about (128, 64) covers x 128..152 and y 36..86 on screen.
    EXPECT_GT(LitInGUIRect(128, 36, 26, 52), 40) << "inside the turned group";
    EXPECT_EQ(LitInGUIRect(128, 90, 30, 38), 0) << "the rest of the row is cut past the group's far edge";
    EXPECT_EQ(LitInGUIRect(0, 0, 120, 128), 0);
}

TEST_F(GUIStyleDrawTest, ASelectionOnOneLineIsOneQuadOneUnitWiderThanItsEnds)
{
    BeginRepaint();
    const GUIContent text{u"WWWWWWWW", {}, {}};
    const Rectf field{20.0f, 20.0f, 200.0f, 30.0f};
    const Vector2f from = m_Style.GetCursorPixelPosition(GetGUIState(), field, text, 2);
    const Vector2f to = m_Style.GetCursorPixelPosition(GetGUIState(), field, text, 5);
    ASSERT_GT(to.x, from.x);
    m_Style.m_Normal.m_TextColor = {0.0f, 0.0f, 0.0f, 0.0f};
    m_Style.DrawWithTextSelection(GetGUIState(), field, text, false, false, false, true, false, 2, 5, {0, 0, 0, 0},
                                  {1.0f, 1.0f, 1.0f, 1.0f});
    SavePicture("gui-selection");
    const int width = static_cast<int>(to.x - from.x) + 1;
    const int lit = LitInGUIRect(0, 0, kScreenWidth, kScreenHeight);
    EXPECT_GT(lit, 0);
    EXPECT_EQ(LitInGUIRect(static_cast<int>(from.x), static_cast<int>(from.y), width, 4), width * 4)
        << "the quad starts at the first cursor and is filled";
    EXPECT_EQ(LitInGUIRect(static_cast<int>(from.x) + width, static_cast<int>(from.y), 20, 4), 0);

    GetGUIState().enabled = false;
    Device().Clear(kClearAll, {0.05f, 0.07f, 0.16f, 1.0f}, 1.0f, 0);
    m_Style.DrawWithTextSelection(GetGUIState(), field, text, false, false, false, true, false, 2, 5, {0, 0, 0, 0},
                                  {1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_EQ(LitInGUIRect(0, 0, kScreenWidth, kScreenHeight), 0) << "a disabled GUI draws no selection";
}
} // namespace

namespace
{
// The generator of a style's content carries the style's anchor, text settings and colour, takes its line
// alignment from the anchor, and steps tabs by 16 and lines by one line, pixel-correct.
TEST_F(GUIStyleDrawTest, TheStylesTextGeneratorCarriesItsSettings)
{
    const GUIContent text{u"words", {}, {}};
    const TextMeshGenerator* generator =
        GetStyleTextGenerator({0.0f, 0.0f, 100.0f, 16.0f}, text, m_Font, 5, false, true, {10, 20, 30, 40}, 14, 1,
                              static_cast<int>(ImagePosition::ImageLeft));
    ASSERT_NE(generator, nullptr);
    const TextMeshSettings& settings = generator->GetSettings();
    EXPECT_EQ(settings.anchor, 5);
    EXPECT_EQ(settings.alignment, 2) << "the column of anchor 5";
    EXPECT_EQ(settings.wordWrapWidth, 0.0f);
    EXPECT_EQ(settings.tabSize, 16.0f);
    EXPECT_EQ(settings.lineSpacing, 1.0f);
    EXPECT_TRUE(settings.richText);
    EXPECT_TRUE(settings.pixelCorrect);
    EXPECT_EQ(settings.fontSize, 14);
    EXPECT_EQ(settings.fontStyle, 1);
    EXPECT_EQ(settings.color, (ColorRGBA{10, 20, 30, 40}));
}

// The image's scale is the smaller of the two fits, never above 1, and its scaled width is rounded to a pixel.
TEST_F(GUIStyleDrawTest, TheImageLeftOfAWrappedTextIsScaledByTheTighterFitAtMostOne)
{
    const struct
    {
        int imageWidth;
        int imageHeight;
        Rectf rect;
        float wrapWidth;
    } cases[] = {
        {20, 8, {0.0f, 0.0f, 100.0f, 16.0f}, 80.0f},           // fits twice over: kept at its own size
        {200, 10, {0.0f, 0.0f, 100.4f, 16.0f}, 0.4f},          // the width is the tighter fit: 100.4 rounds to 100
        {64, 32, {0.0f, 0.0f, 100.0f, 15.0f}, 100.0f - 30.0f}, // the height: 64 x 15 / 32 = 30
    };
    for (const auto& c : cases)
    {
        Texture2D* image = CreateObject<Texture2D>();
        image->ResetDefaults();
        ASSERT_TRUE(image->InitTexture(c.imageWidth, c.imageHeight, kTexFormatRGBA32, 0));
        const GUIContent content{u"words", {}, PPtr<Texture>(image)};
        const TextMeshGenerator* generator = GetStyleTextGenerator(c.rect, content, m_Font, 0, true, false, {}, 0, 0,
                                                                   static_cast<int>(ImagePosition::ImageLeft));
        ASSERT_NE(generator, nullptr);
        EXPECT_NEAR(generator->GetSettings().wordWrapWidth, c.wrapWidth, 1e-4f) << c.imageWidth;
    }
}

// The clip texture and the three materials are made once and kept, hidden: the texture a 16 x 16 alpha picture,
// point-sampled and clamped, transparent on its outer ring only and shown to every shader; each material from its
// own shader.
TEST_F(GUIStyleDrawTest, TheClipTextureAndTheMaterialsAreMadeOnceAndKept)
{
    Texture2D* clip = InitializeGUIClipTexture();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(InitializeGUIClipTexture(), clip);
    EXPECT_EQ(clip->GetDataWidth(), 16);
    EXPECT_EQ(clip->GetDataHeight(), 16);
    EXPECT_EQ(clip->GetTextureFormat(), kTexFormatAlpha8);
    EXPECT_FALSE(clip->HasMipMap());
    EXPECT_EQ(clip->GetSettings().m_FilterMode, GLTextureSettings::kFilterNearest);
    EXPECT_EQ(clip->GetSettings().m_WrapMode, GLTextureSettings::kWrapClamp);
    EXPECT_EQ(clip->GetSettings().m_Aniso, 0);
    EXPECT_EQ(clip->GetHideFlags(), HideFlags::HideAndDontSave);
    const std::uint8_t* alpha = clip->GetRawImageData();
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 16; ++x)
        {
            const bool ring = x == 0 || y == 0 || x == 15 || y == 15;
            EXPECT_EQ(alpha[y * 16 + x], ring ? 0 : 255) << x << "," << y;
        }
    }
    EXPECT_EQ(
        Fenwright::GetGlobalProperties().GetTextures().count(Fenwright::FastPropertyName::Init("_GUIClipTexture")), 1u);

    struct Case
    {
        Material* (*get)();
        const char* shader;
    };
    const Case cases[] = {{GetGUIBlitMaterial, "Hidden/Internal-GUITextureBlit"},
                          {GetGUIBlendMaterial, "Hidden/Internal-GUITextureClip"},
                          {GetGUITextMaterial, "Hidden/Internal-GUITextureClipText"}};
    for (const Case& c : cases)
    {
        Material* material = c.get();
        ASSERT_NE(material, nullptr) << c.shader;
        EXPECT_EQ(c.get(), material) << c.shader;
        ASSERT_NE(material->GetShader(), nullptr) << c.shader;
        EXPECT_EQ(material->GetShader()->GetParsedName(), c.shader);
        EXPECT_EQ(material->GetHideFlags(), HideFlags::HideAndDontSave) << c.shader;
    }
    EXPECT_EQ(InitializeGUIClipTexture(), clip);

    // Asked for mip maps, a texture made from a function gets them, filled from its pixels.
    Texture2D* mipped = CreateTextureFromFunction(
        4, 4, kTexFormatAlpha8, [](Texture2D*, std::uint8_t* pixel, int, int, int, int) { *pixel = 200; }, true);
    ASSERT_NE(mipped, nullptr);
    EXPECT_TRUE(mipped->HasMipMap());
    EXPECT_EQ(mipped->GetRawImageData()[16], 200) << "the first texel of the second level";
    DestroySingleObject(mipped);
}
} // namespace

namespace
{
class GUIStyleStateDrawTest : public GUIStyleDrawTest
{
protected:
    Texture2D* Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        auto* texture = CreateObject<Texture2D>();
        texture->ResetDefaults();
        texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1);
        std::uint8_t* pixels = texture->GetRawImageData();
        for (int i = 0; i < 4; ++i)
        {
            pixels[i * 4] = r;
            pixels[i * 4 + 1] = g;
            pixels[i * 4 + 2] = b;
            pixels[i * 4 + 3] = 255;
        }
        texture->UpdateImageData();
        return texture;
    }

    // The colour of one pixel given in GUI coordinates.
    std::array<int, 3> ColourAt(int x, int y)
    {
        const std::vector<std::uint8_t> rgba = ReadRect(x, kScreenHeight - y - 1, 1, 1);
        return {rgba[0], rgba[1], rgba[2]};
    }

    void Clear() { Device().Clear(kClearAll, {0.05f, 0.07f, 0.16f, 1.0f}, 1.0f, 0); }
};

// The edges of the drawn rect are rounded, not its size; a fixed size replaces the given one; a control wholly above
// or below the visible area is not drawn at all, not even the overflow of its background that would reach into it.
TEST_F(GUIStyleStateDrawTest, ADrawRoundsItsEdgesTakesTheFixedSizeAndCullsAboveAndBelow)
{
    m_Style.m_Normal.m_Background = PPtr<Texture2D>(Solid(255, 255, 255));
    BeginRepaint();
    DrawLabel({10.4f, 10.6f, 20.2f, 20.2f}, u"");
    EXPECT_EQ(LitInGUIRect(10, 11, 21, 20), 21 * 20);
    EXPECT_EQ(LitInGUIRect(0, 0, 60, 11) + LitInGUIRect(0, 31, 60, 20), 0) << "above and below";
    EXPECT_EQ(LitInGUIRect(0, 0, 10, 60) + LitInGUIRect(31, 0, 30, 60), 0) << "beside";

    Clear();
    m_Style.m_FixedWidth = 30.0f;
    m_Style.m_FixedHeight = 12.0f;
    DrawLabel({100.0f, 20.0f, 5.0f, 80.0f}, u"");
    EXPECT_EQ(LitInGUIRect(100, 20, 30, 12), 30 * 12);
    EXPECT_EQ(LitInGUIRect(100, 32, 30, 60) + LitInGUIRect(130, 20, 20, 12), 0);

    Clear();
    m_Style.m_FixedWidth = 0.0f;
    m_Style.m_FixedHeight = 0.0f;
    InputEvent& event = GetGUIState().GetEvent();
    GUIClipState& clip = GetGUIState().clipState;
    clip.Push(event, {0.0f, 40.0f, 256.0f, 40.0f}, {}, {}, false);
    m_Style.m_Overflow = {0, 0, 0, 40};
    DrawLabel({20.0f, -20.0f, 50.0f, 10.0f}, u"");
    m_Style.m_Overflow = {0, 0, 40, 0};
    DrawLabel({100.0f, 45.0f, 50.0f, 10.0f}, u"");
    m_Style.m_Overflow = {};
    DrawLabel({-80.0f, 10.0f, 100.0f, 10.0f}, u"");
    clip.Pop(event);
    EXPECT_EQ(LitInGUIRect(0, 40, 256, 40) - LitInGUIRect(0, 50, 20, 10), 0) << "nothing from above or below";
    EXPECT_EQ(LitInGUIRect(0, 50, 20, 10), 20 * 10) << "a control reaching in from the left is drawn";
}

// The background's border columns are drawn unstretched at each side, the left and the right one each its own width.
TEST_F(GUIStyleStateDrawTest, TheBackgroundKeepsItsBordersAtTheirOwnWidths)
{
    auto* stripes = CreateObject<Texture2D>();
    stripes->ResetDefaults();
    stripes->InitTexture(4, 1, kTexFormatRGBA32, 0, 1);
    const std::uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    std::copy(std::begin(texels), std::end(texels), stripes->GetRawImageData());
    stripes->UpdateImageData();
    m_Style.m_Normal.m_Background = PPtr<Texture2D>(stripes);
    m_Style.m_Border = {1, 2, 0, 0};
    BeginRepaint();
    DrawLabel({20.0f, 10.0f, 40.0f, 20.0f}, u"");
    EXPECT_GT(ColourAt(20, 20)[0], 200) << "the left border";
    EXPECT_GT(ColourAt(59, 20)[2], 200) << "the right border";
    EXPECT_GT(ColourAt(39, 20)[1], 200) << "the middle stretches the green column alone";

    // The top and the bottom border rows likewise: the top one from the texture's top row.
    Clear();
    auto* rows = CreateObject<Texture2D>();
    rows->ResetDefaults();
    rows->InitTexture(1, 4, kTexFormatRGBA32, 0, 1);
    const std::uint8_t bottomUp[] = {0, 0, 255, 255, 0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255};
    std::copy(std::begin(bottomUp), std::end(bottomUp), rows->GetRawImageData());
    rows->UpdateImageData();
    m_Style.m_Normal.m_Background = PPtr<Texture2D>(rows);
    m_Style.m_Border = {0, 0, 1, 2};
    BeginRepaint();
    DrawLabel({20.0f, 10.0f, 40.0f, 20.0f}, u"");
    EXPECT_GT(ColourAt(30, 10)[0], 200) << "the top border";
    EXPECT_GT(ColourAt(30, 29)[2], 200) << "the bottom border";
    EXPECT_GT(ColourAt(30, 19)[1], 200) << "the middle stretches the green row alone";
}

// A control's state comes from the mouse inside its rect (half-open), the hot control and the keyboard focus, and its
// tooltip goes to the mouse while it is under the mouse or hot, and to the keyboard while it has the focus.
TEST_F(GUIStyleStateDrawTest, ADrawForAControlTakesTheMouseTheHotControlAndTheFocus)
{
    m_Style.m_Hover.m_Background = PPtr<Texture2D>(Solid(255, 0, 0));
    m_Style.m_Active.m_Background = PPtr<Texture2D>(Solid(0, 255, 0));
    m_Style.m_Focused.m_Background = PPtr<Texture2D>(Solid(0, 0, 255));
    constexpr int kID = 7;
    const Rectf rect{20.0f, 10.0f, 40.0f, 20.0f};
    const struct
    {
        Vector2f mouse;
        int hot;
        int keyboard;
        bool hoverAllowed;
        bool focusVisible;
        bool enabled;
        const char* drawn;
        bool mouseUsed;
        bool mouseTooltip;
        bool keyboardTooltip;
    } cases[] = {
        {{30.0f, 15.0f}, 0, 0, true, true, true, "hover", true, true, false},
        {{20.0f, 10.0f}, 0, 0, true, true, true, "hover", true, true, false},
        {{60.0f, 15.0f}, 0, 0, true, true, true, "normal", false, false, false},
        {{30.0f, 30.0f}, 0, 0, true, true, true, "normal", false, false, false},
        {{30.0f, 15.0f}, kID, 0, true, true, true, "active", true, true, false},
        {{30.0f, 15.0f}, kID + 1, 0, true, true, true, "normal", true, true, false},
        {{30.0f, 15.0f}, kID, 0, false, true, true, "normal", true, true, false},
        {{100.0f, 100.0f}, kID, 0, true, true, true, "normal", false, true, false},
        {{100.0f, 100.0f}, 0, kID, true, true, true, "focused", false, false, true},
        {{100.0f, 100.0f}, 0, kID, true, false, true, "normal", false, false, false},
        {{100.0f, 100.0f}, 0, kID, true, true, false, "normal", false, false, false},
    };
    GUIState& state = GetGUIState();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.drawn);
        SCOPED_TRACE(&c - cases);
        Clear();
        state.GetEvent().mousePosition = c.mouse;
        state.shared->hotControl = c.hot;
        state.shared->hoverAllowed = c.hoverAllowed;
        state.keyboardControl = c.keyboard;
        state.keyboardFocusVisible = c.focusVisible;
        state.enabled = c.enabled;
        state.mouseUsed = false;
        state.mouseTooltip.reset();
        state.keyboardTooltip.reset();
        BeginRepaint();
        m_Style.DrawForControl(state, rect, {u"", u"tip", {}}, kID, false);
        const std::array<int, 3> colour = ColourAt(40, 20);
        const char* drawn = colour[0] > 200   ? "hover"
                            : colour[1] > 200 ? "active"
                            : colour[2] > 200 ? "focused"
                                              : "normal";
        EXPECT_STREQ(drawn, c.drawn);
        EXPECT_EQ(state.mouseUsed, c.mouseUsed);
        EXPECT_EQ(state.mouseTooltip.has_value(), c.mouseTooltip);
        EXPECT_EQ(state.keyboardTooltip.has_value(), c.keyboardTooltip);
    }
    state.shared->hotControl = 0;
    state.shared->hoverAllowed = true;
    state.keyboardControl = 0;
    state.enabled = true;
}

// The background takes the GUI colour and is half transparent while the GUI is disabled; an image takes the GUI and
// content colours, halved the same way; the text takes the colour of the state it is drawn in.
TEST_F(GUIStyleStateDrawTest, BackgroundImageAndTextTakeTheirColours)
{
    GUIState& state = GetGUIState();
    m_Style.m_Normal.m_Background = PPtr<Texture2D>(Solid(255, 255, 255));
    BeginRepaint();
    state.enabled = false;
    DrawLabel({20.0f, 10.0f, 40.0f, 20.0f}, u"");
    state.enabled = true;
    EXPECT_NEAR(ColourAt(40, 20)[0], (255 + 13) / 2, 6) << "half over the ground";

    Clear();
    GUIStyle imageOnly;
    imageOnly.m_ImagePosition = static_cast<int>(ImagePosition::ImageOnly);
    state.contentColor = {0.0f, 1.0f, 0.0f, 1.0f};
    const GUIContent picture{u"", {}, PPtr<Texture>(Solid(255, 255, 255))};
    imageOnly.Draw(state, {20.0f, 10.0f, 2.0f, 2.0f}, picture, false, false, false, false);
    state.enabled = false;
    imageOnly.Draw(state, {40.0f, 10.0f, 2.0f, 2.0f}, picture, false, false, false, false);
    state.enabled = true;
    state.contentColor = GUIState::kWhite;
    EXPECT_EQ(ColourAt(20, 10)[0], 0) << "the image in the content colour";
    EXPECT_EQ(ColourAt(20, 10)[1], 255);
    EXPECT_NEAR(ColourAt(40, 10)[1], (255 + 18) / 2, 6) << "half over the ground";

    Clear();
    GUIStyle text;
    text.m_Normal.m_TextColor = {1.0f, 1.0f, 1.0f, 1.0f};
    text.m_Hover.m_Background = PPtr<Texture2D>(Solid(0, 0, 0));
    text.m_Hover.m_TextColor = {1.0f, 0.0f, 0.0f, 1.0f};
    text.Draw(state, {20.0f, 10.0f, 200.0f, 30.0f}, {u"WWWW MMMM", {}, {}}, true, false, false, false);
    EXPECT_GT(LitInGUIRect(20, 10, 200, 30, 0), 50) << "red text";
    EXPECT_EQ(LitInGUIRect(20, 10, 200, 30, 1), 0) << "not the normal state's white";
}

// The text generator of a style measures inside its padding and carries its settings and its colour: the state's
// text colour times the GUI and content colours, half transparent while the GUI is disabled.
TEST_F(GUIStyleStateDrawTest, AStylesTextGeneratorTakesThePaddingTheSettingsAndTheColours)
{
    GUIState& state = GetGUIState();
    m_Style.m_Padding = {3, 5, 0, 0};
    m_Style.m_Alignment = 4;
    m_Style.m_WordWrap = true;
    m_Style.m_RichText = false;
    m_Style.m_FontStyle = 1;
    m_Style.m_Hover.m_TextColor = {1.0f, 0.5f, 1.0f, 1.0f};
    state.color = {1.0f, 1.0f, 0.5f, 1.0f};
    state.contentColor = {0.5f, 1.0f, 1.0f, 1.0f};
    const TextMeshGenerator* generator =
        m_Style.GetTextGenerator(state, {0.0f, 0.0f, 100.0f, 16.0f}, {u"words", {}, {}}, m_Style.m_Hover);
    ASSERT_NE(generator, nullptr);
    const TextMeshSettings& settings = generator->GetSettings();
    EXPECT_EQ(settings.wordWrapWidth, 92.0f);
    EXPECT_EQ(settings.anchor, 4);
    EXPECT_FALSE(settings.richText);
    EXPECT_EQ(settings.fontStyle, 1);
    EXPECT_EQ(settings.color, (ColorRGBA{128, 128, 128, 255}));
    state.enabled = false;
    EXPECT_EQ(m_Style.GetTextGenerator(state, {0.0f, 0.0f, 100.0f, 16.0f}, {u"words", {}, {}}, m_Style.m_Hover)
                  ->GetSettings()
                  .color,
              (ColorRGBA{128, 128, 128, 128}));
    state.enabled = true;
    state.color = GUIState::kWhite;
    state.contentColor = GUIState::kWhite;
}

// With text clipping the content is cut to the content rect, moved by the content and clip offsets and kept inside
// the visible area, but only when it does not fit; content that fits is cut by the visible area alone.
TEST_F(GUIStyleStateDrawTest, TextClippingCutsContentThatDoesNotFit)
{
    m_Style.m_TextClipping = 1;
    BeginRepaint();
    m_Style.m_ClipOffset = {30.0f, 0.0f};
    DrawLabel({20.0f, 10.0f, 200.0f, 24.0f}, u"WW");
    EXPECT_GT(LitInGUIRect(20, 10, 40, 24), 20) << "it fits: the clip offset does not cut it";

    Clear();
    m_Style.m_ClipOffset = {10.0f, 0.0f};
    DrawLabel({20.0f, 10.0f, 60.0f, 24.0f}, u"WWWW MMMM WWWW");
    EXPECT_EQ(LitInGUIRect(20, 10, 10, 24), 0) << "moved by the clip offset";
    EXPECT_GT(LitInGUIRect(30, 10, 60, 24), 50);
    EXPECT_EQ(LitInGUIRect(91, 0, 150, 60), 0);
    DrawGUIStyleTexture({150.0f, 60.0f, 40.0f, 20.0f}, GetBuiltinWhiteTexture(), {1.0f, 1.0f, 1.0f, 1.0f}, 0, 0, 0, 0);
    EXPECT_EQ(LitInGUIRect(150, 60, 40, 20), 40 * 20) << "what is drawn next is cut by the visible area again";

    Clear();
    m_Style.m_ClipOffset = {};
    DrawLabel({20.0f, 10.0f, 200.0f, 6.0f}, u"WWWW");
    EXPECT_GT(LitInGUIRect(20, 10, 200, 6), 0);
    EXPECT_EQ(LitInGUIRect(20, 16, 200, 30), 0) << "too tall: cut at the bottom";

    Clear();
    m_Style.m_ContentOffset = {0.0f, 10.0f};
    DrawLabel({20.0f, 10.0f, 60.0f, 24.0f}, u"WWWW MMMM WWWW");
    EXPECT_GT(LitInGUIRect(20, 34, 60, 10), 10) << "the clip moves with the content";
    m_Style.m_ContentOffset = {};

    Clear();
    InputEvent& event = GetGUIState().GetEvent();
    GUIClipState& clip = GetGUIState().clipState;
    clip.Push(event, {0.0f, 0.0f, 50.0f, 128.0f}, {}, {}, false);
    DrawLabel({20.0f, 10.0f, 200.0f, 24.0f}, u"WWWW MMMM WWWW MMMM WWWW");
    clip.Pop(event);
    EXPECT_GT(LitInGUIRect(20, 10, 30, 24), 10);
    EXPECT_EQ(LitInGUIRect(51, 0, 200, 60), 0) << "and stays inside the visible area";
}

// A label draws only on repaint, and gives its tooltip to the mouse over it only where it is visible.
TEST_F(GUIStyleStateDrawTest, ALabelDrawsOnRepaintAndShowsItsTooltipWhereItIsVisible)
{
    m_Style.m_Normal.m_Background = PPtr<Texture2D>(Solid(255, 255, 255));
    GUIState& state = GetGUIState();
    const Rectf rect{20.0f, 10.0f, 40.0f, 20.0f};
    const GUIContent tipped{u"", u"tip", {}};
    state.GetEvent().mousePosition = {30.0f, 15.0f};
    InputEvent& event = BeginRepaint();
    event.type = InputEventType::Layout;
    DoLabel(state, rect, tipped, m_Style);
    EXPECT_EQ(LitInGUIRect(0, 0, kScreenWidth, kScreenHeight), 0) << "not on the layout event";
    EXPECT_FALSE(state.mouseTooltip.has_value());
    event.type = InputEventType::Repaint;
    DoLabel(state, rect, tipped, m_Style);
    EXPECT_EQ(LitInGUIRect(20, 10, 40, 20), 40 * 20);
    EXPECT_TRUE(state.mouseTooltip.has_value());

    state.mouseTooltip.reset();
    GUIClipState& clip = state.clipState;
    clip.Push(event, {0.0f, 0.0f, 25.0f, 128.0f}, {}, {}, false);
    DoLabel(state, rect, tipped, m_Style);
    clip.Pop(event);
    EXPECT_FALSE(state.mouseTooltip.has_value()) << "under the mouse, but cut off there";
}

// A style's own font comes first, then the GUI default font; clearing the default selects the built-in font.
TEST_F(GUIStyleStateDrawTest, AStyleTakesItsOwnFontThenTheDefaultOne)
{
    EXPECT_EQ(m_Style.GetCurrentFont(), m_Font);
    Font& own = MakeFont(20);
    m_Style.m_Font = PPtr<Font>(&own);
    EXPECT_EQ(m_Style.GetCurrentFont(), &own);
    m_Style.m_Font = {};
    LogCapture log;
    GUIStyle::SetDefaultFont(nullptr);
    EXPECT_EQ(m_Style.GetCurrentFont(), nullptr) << "no built-in font here";
    EXPECT_TRUE(log.Contains("Couldn't load default font or font material!"));
    GUIStyle::SetDefaultFont(m_Font);
}
} // namespace
