// Which state a style draws in, where it puts an image and a text, and what it measures without a text.
#include "Graphics/GraphicsClasses.h"
#include "Graphics/Textures/Texture2D.h"
#include "Gui/GUIState.h"
#include "Gui/GUIStyle.h"
#include "Tests/Support/GraphicsTest.h"

#include <gmock/gmock.h>

namespace
{
// Checks a GUIStyle with expected values worked out by hand and draws nothing on screen. The
// fixture holds one style and a GUI state that lives between SetUp and TearDown; the state tests
// give some of the style's states a background, set the enabled flag and ask Picked which one
// wins. The layout tests need neither, since CalcContentRects works from the sizes, image
// position, alignment and offset passed to it. The last test goes back to the style for its fixed
// sizes, then checks the rounding of edges.
class GUIStyleTest : public GraphicsTest
{
protected:
    void RegisterTestClasses() override { RegisterGraphicsClasses(); }

    void SetUp() override
    {
        GraphicsTest::SetUp();
        CreateGUIState();
    }

    void TearDown() override
    {
        // Reverse order of SetUp: the GUI state goes while the base fixture is still up.
        DestroyGUIState();
        GraphicsTest::TearDown();
    }

    // The pixels are never filled in, because the tests ask whether a state has a background and
    // not what it looks like.
    PPtr<Texture2D> MakeBackground()
    {
        Texture2D* texture = CreateObject<Texture2D>();
        texture->ResetDefaults();
        EXPECT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0));
        return PPtr<Texture2D>(texture);
    }

    // Which of the style's eight states a draw picks.
    const char* Picked(bool hover, bool active, bool on, bool focus)
    {
        // Must stay a reference: the state is identified below by its address, and a copy would
        // match none of the eight.
        const GUIStyleState& state = m_Style.GetStateForDraw(GetGUIState(), hover, active, on, focus);
        const std::pair<const GUIStyleState*, const char*> names[] = {
            {&m_Style.m_Normal, "normal"},     {&m_Style.m_Hover, "hover"},        {&m_Style.m_Active, "active"},
            {&m_Style.m_Focused, "focused"},   {&m_Style.m_OnNormal, "onNormal"},  {&m_Style.m_OnHover, "onHover"},
            {&m_Style.m_OnActive, "onActive"}, {&m_Style.m_OnFocused, "onFocused"}};
        // Comparing addresses tells apart states with equal contents, such as two that both lack a
        // background.
        for (const auto& [candidate, name] : names)
        {
            if (candidate == &state)
                return name;
        }
        // Reached if the returned state is not a member of m_Style; the "?" then fails the string
        // comparison with a readable message.
        return "?";
    }

    // GoogleTest builds a new fixture for each test, so backgrounds and sizes set in one test
    // don't reach the next.
    GUIStyle m_Style;
};

TEST_F(GUIStyleTest, OnlyStatesWithABackgroundAreDrawnAndNormalIsTheLastResort)
{
    EXPECT_STREQ(Picked(true, false, false, false), "normal") << "hover has no background";
    m_Style.m_Hover.m_Background = MakeBackground();
    m_Style.m_Active.m_Background = MakeBackground();
    EXPECT_STREQ(Picked(true, false, false, false), "hover");
    EXPECT_STREQ(Picked(true, true, false, false), "active");
    EXPECT_STREQ(Picked(false, true, false, false), "normal") << "active but not hovered";
    EXPECT_STREQ(Picked(false, false, false, true), "hover") << "focus without a focused background";

    m_Style.m_OnNormal.m_Background = MakeBackground();
    // With the GUI disabled, hover, active and focus no longer count, while on still does: all
    // four flags together give onNormal.
    GetGUIState().enabled = false;
    EXPECT_STREQ(Picked(true, true, true, true), "onNormal");
    // Once onNormal loses its background too, the choice falls back to normal, which is returned
    // although it has no background itself.
    m_Style.m_OnNormal.m_Background = PPtr<Texture2D>();
    EXPECT_STREQ(Picked(true, true, true, true), "normal");
}

// Which state each combination of flags draws, by which states have a background.
TEST_F(GUIStyleTest, EachStateIsDrawnForItsFlagsWhenItHasABackground)
{
    // Bit 0 is left out because normal is the fallback and gets no background in any of these
    // cases.
    enum Has : unsigned
    {
        kHover = 1 << 1,
        kActive = 1 << 2,
        kFocused = 1 << 3,
        kOnNormal = 1 << 4,
        kOnHover = 1 << 5,
        kOnActive = 1 << 6,
        kOnFocused = 1 << 7,
    };
    // Rows worth knowing, counted from 0: focus beats hover (1), but active with hover beats focus
    // (2). Focus without a focused background falls back to the hover look even when not hovered
    // (6). Active without hover counts for nothing (8). A style that is on never borrows the hover
    // background of the off states, so it ends at normal (11).
    const struct
    {
        unsigned backgrounds;
        bool hover;
        bool active;
        bool on;
        bool focus;
        bool enabled;
        const char* picked;
    } cases[] = {
        {kHover | kFocused, false, false, false, true, true, "focused"},
        {kHover | kFocused, true, false, false, true, true, "focused"},
        {kHover | kActive | kFocused, true, true, false, true, true, "active"},
        {kHover, true, false, false, false, false, "normal"},
        {kOnNormal | kOnHover, true, false, true, false, true, "onHover"},
        {kOnNormal | kOnFocused | kOnHover, false, false, true, true, true, "onFocused"},
        {kOnNormal | kOnHover, false, false, true, true, true, "onHover"},
        {kOnNormal | kOnHover | kOnActive, true, true, true, false, true, "onActive"},
        {kOnNormal | kOnActive, false, true, true, false, true, "onNormal"},
        {kOnNormal | kOnHover, true, false, true, false, false, "onNormal"},
        {kHover | kOnHover, true, false, true, false, true, "onHover"},
        {kHover, true, false, true, false, true, "normal"},
    };
    // The order must follow the bits of Has: entry i belongs to bit i + 1, so 2u << 0 is kHover
    // and 2u << 6 is kOnFocused.
    GUIStyleState* states[] = {&m_Style.m_Hover,   &m_Style.m_Active,   &m_Style.m_Focused,  &m_Style.m_OnNormal,
                               &m_Style.m_OnHover, &m_Style.m_OnActive, &m_Style.m_OnFocused};
    for (const auto& c : cases)
    {
        // Each state is set or cleared for every row, so no background is left over from the row
        // before.
        for (std::size_t i = 0; i < std::size(states); ++i)
            states[i]->m_Background = (c.backgrounds & (2u << i)) != 0 ? MakeBackground() : PPtr<Texture2D>();
        GetGUIState().enabled = c.enabled;
        // The pointer difference prints the index of the failing row.
        EXPECT_STREQ(Picked(c.hover, c.active, c.on, c.focus), c.picked) << &c - cases;
    }
    GetGUIState().enabled = true;
}

// The eight states and four offsets by their index, as the managed handles reach them.
TEST_F(GUIStyleTest, StatesAndOffsetsAreFoundByTheirIndex)
{
    const GUIStyleState* states[] = {&m_Style.m_Normal,   &m_Style.m_Hover,    &m_Style.m_Active,
                                     &m_Style.m_Focused,  &m_Style.m_OnNormal, &m_Style.m_OnHover,
                                     &m_Style.m_OnActive, &m_Style.m_OnFocused};
    for (int i = 0; i < GUIStyle::kStateCount; ++i)
        EXPECT_EQ(m_Style.GetStyleState(i), states[i]) << i;
    const RectOffset* offsets[] = {&m_Style.m_Border, &m_Style.m_Margin, &m_Style.m_Padding, &m_Style.m_Overflow};
    for (int i = 0; i < GUIStyle::kOffsetCount; ++i)
        EXPECT_EQ(m_Style.GetRectOffset(i), offsets[i]) << i;
    // One past the end and negative indices give null instead of a neighbouring member.
    EXPECT_EQ(m_Style.GetStyleState(8), nullptr);
    EXPECT_EQ(m_Style.GetStyleState(-1), nullptr);
    EXPECT_EQ(m_Style.GetRectOffset(4), nullptr);
}

TEST_F(GUIStyleTest, ContentIsPlacedByImagePositionAndAlignment)
{
    // Taking 4 off each side leaves {4, 4, 92, 22}, the rectangle the numbers below start from.
    const Rectf content = RectOffset{4, 4, 4, 4}.Remove({0.0f, 0.0f, 100.0f, 30.0f});
    // Alignments count row by row, three to a row: 4 is row 1, column 1.
    constexpr int kMiddleCenter = 4;
    const GUIContentRects left = CalcContentRects(content, {40.0f, 20.0f}, {30.0f, 12.0f},
                                                  static_cast<int>(ImagePosition::ImageLeft), kMiddleCenter, {});
    // 40 + 30 wide and as high as the taller of the two; the one unit gap before the text is not
    // counted.
    EXPECT_EQ(left.needed, Vector2f(70.0f, 20.0f));
    // The 70 x 20 block is centred in the content: 4 + (92 - 70) / 2 = 15 and 4 + (22 - 20) / 2 =
    // 5.
    EXPECT_EQ(left.image, (Rectf{15.0f, 5.0f, 40.0f, 20.0f}));
    EXPECT_EQ(left.text.x, 56.0f) << "one unit right of the image";

    // The tighter side sets the scale: 10 / 40 = 0.25 against 10 / 20 = 0.5, so 40 x 20 becomes 10
    // x 5.
    const GUIContentRects only = CalcContentRects({0.0f, 0.0f, 10.0f, 10.0f}, {40.0f, 20.0f}, {},
                                                  static_cast<int>(ImagePosition::ImageOnly), 0, {});
    EXPECT_EQ(only.image, (Rectf{0.0f, 0.0f, 10.0f, 5.0f})) << "scaled by a quarter";
    EXPECT_EQ(only.text, Rectf{});

    // A 100 x 50 content rect, a 40 x 20 image and a 30 x 12 text, lower right, moved by the content offset (3, -2).
    constexpr int kLowerRight = 8;
    struct Case
    {
        ImagePosition position;
        Rectf image;
        Rectf text;
    };
    // The 40 x 32 block starts at (60, 18), which the offset moves to (63, 16); the text is 5
    // further in and 20 further down. Text alone starts at (70, 38) and moves to (73, 36).
    const Case cases[] = {
        // Above: centred over each other in a block 40 wide and 32 high.
        {ImagePosition::ImageAbove, {63.0f, 16.0f, 40.0f, 20.0f}, {68.0f, 36.0f, 30.0f, 12.0f}},
        // Text only: the image is left out.
        {ImagePosition::TextOnly, {}, {73.0f, 36.0f, 30.0f, 12.0f}},
    };
    for (const Case& test : cases)
    {
        const GUIContentRects rects = CalcContentRects({0.0f, 0.0f, 100.0f, 50.0f}, {40.0f, 20.0f}, {30.0f, 12.0f},
                                                       static_cast<int>(test.position), kLowerRight, {3.0f, -2.0f});
        EXPECT_EQ(rects.image, test.image) << static_cast<int>(test.position);
        EXPECT_EQ(rects.text, test.text) << static_cast<int>(test.position);
    }
}

// How much an image is scaled beside, above or without a text, and where the alignment puts it.
TEST_F(GUIStyleTest, AnImageIsScaledToTheRoomTheTextLeavesAndPlacedByTheAlignment)
{
    const auto left = static_cast<int>(ImagePosition::ImageLeft);
    const auto above = static_cast<int>(ImagePosition::ImageAbove);
    const auto only = static_cast<int>(ImagePosition::ImageOnly);
    constexpr int kMiddleLeft = 3;
    const struct
    {
        Rectf content;
        Vector2f image;
        Vector2f text;
        int position;
        int alignment;
        Rectf imageRect;
        // Size of the block after the image was scaled, not before: in the first row 20 + 30 = 50
        // wide, and 12 high because the text is taller than the scaled image.
        Vector2f needed;
    } cases[] = {
        // Beside a 30 wide text in 50 only 20 are left: half the image's width.
        {{0.0f, 0.0f, 50.0f, 40.0f},
         {40.0f, 20.0f},
         {30.0f, 12.0f},
         left,
         0,
         {0.0f, 1.0f, 20.0f, 10.0f},
         {50.0f, 12.0f}},
        // No room at all beside the text: no image, never a negative one.
        {{0.0f, 0.0f, 20.0f, 40.0f}, {40.0f, 20.0f}, {30.0f, 12.0f}, left, 0, {}, {30.0f, 12.0f}},
        // An image lower than the text is centred on it.
        {{0.0f, 0.0f, 100.0f, 50.0f},
         {10.0f, 6.0f},
         {30.0f, 12.0f},
         left,
         0,
         {0.0f, 3.0f, 10.0f, 6.0f},
         {40.0f, 12.0f}},
        // Above a 12 high text in 32 only 20 are left.
        {{0.0f, 0.0f, 100.0f, 32.0f},
         {40.0f, 40.0f},
         {30.0f, 12.0f},
         above,
         0,
         {5.0f, 0.0f, 20.0f, 20.0f},
         {30.0f, 32.0f}},
        // Alone it is never scaled up.
        {{0.0f, 0.0f, 100.0f, 100.0f}, {40.0f, 20.0f}, {}, only, 0, {0.0f, 0.0f, 40.0f, 20.0f}, {40.0f, 20.0f}},
        // Middle left; an alignment past 8 is upper left.
        {{0.0f, 0.0f, 100.0f, 100.0f},
         {40.0f, 20.0f},
         {},
         only,
         kMiddleLeft,
         {0.0f, 40.0f, 40.0f, 20.0f},
         {40.0f, 20.0f}},
        {{0.0f, 0.0f, 100.0f, 100.0f}, {40.0f, 20.0f}, {}, only, 9, {0.0f, 0.0f, 40.0f, 20.0f}, {40.0f, 20.0f}},
    };
    for (const auto& c : cases)
    {
        const GUIContentRects rects = CalcContentRects(c.content, c.image, c.text, c.position, c.alignment, {});
        EXPECT_EQ(rects.image, c.imageRect) << &c - cases;
        EXPECT_EQ(rects.needed, c.needed) << &c - cases;
    }
}

TEST_F(GUIStyleTest, AFixedSizeWinsAndTheDrawRectRoundsItsEdges)
{
    m_Style.m_FixedWidth = 80.0f;
    m_Style.m_FixedHeight = 24.0f;
    // The content is empty, so both numbers can come from nothing but the fixed size.
    EXPECT_EQ(m_Style.CalcSize(GetGUIState(), {}), Vector2f(80.0f, 24.0f));
    // The 500 offered as width has no influence on a fixed height.
    EXPECT_EQ(m_Style.CalcHeight(GetGUIState(), {}, 500.0f), 24.0f);
    float minWidth = 0.0f;
    float maxWidth = 0.0f;
    // A fixed width leaves no range, so minimum and maximum are the same.
    m_Style.CalcMinMaxWidth(GetGUIState(), {}, minWidth, maxWidth);
    EXPECT_EQ(minWidth, 80.0f);
    EXPECT_EQ(maxWidth, 80.0f);
    EXPECT_EQ(RoundGUI(10.4f), 10.0f);
    // The far edge is rounded from the unrounded sum, 30.6, giving 31. Rounding position and width
    // separately would give 10 + 20 = 30 and move the edge by a pixel.
    EXPECT_EQ(RoundGUI(10.4f + 20.2f), 31.0f);
    // Differs from std::round, which takes halves away from zero and would give -3.
    EXPECT_EQ(RoundGUI(-2.5f), -2.0f) << "halves go up";
}
} // namespace
