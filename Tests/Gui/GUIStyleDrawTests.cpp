// Styles drawn on the real device through the clip stack: text and backgrounds land on the pixels the GUI
// coordinates name, and the clip texture cuts them at the edge of a group. Pictures go to /tmp/velto-gui.
#include "Assets/Files/PathNamePersistentManager.h"
#include "Assets/Resources/BuiltinResourceTable.h"
#include "Core/Math/Quaternionf.h"
#include "Graphics/Shaders/Shader.h"
#include "Graphics/Textures/BuiltinTextures.h"
#include "Gui/GUIClipTexture.h"
#include "Gui/GUIControls.h"
#include "Gui/GUIState.h"
#include "Gui/GUIStyle.h"
#include "Gui/GUIStyleTextGenerator.h"
#include "Platform/ScreenManager.h"
#include "Tests/Gui/GUILayerTest.h"
#include "Tests/Support/SourceFolder.h"
#include "Text/TextMeshGenerator.h"

#include <gmock/gmock.h>

#include <algorithm>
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
} // namespace
