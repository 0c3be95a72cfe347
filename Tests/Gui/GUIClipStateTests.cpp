// The clip stack turning the event's mouse into local coordinates, its errors, the clip texture's matrix, and the
// event filters that read the clip.
#include "Gui/GUIClipTexture.h"
#include "Gui/GUIEventFilters.h"
#include "Gui/GUIState.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

namespace
{
using testing::ElementsAre;

// Maps a point at z = 0 and keeps only x and y, so the texture matrix test can compare coordinates
// without the z that the matrix also writes.
Vector2f UV(const Matrix4x4f& matrix, float x, float y)
{
    const Vector3f mapped = matrix.MultiplyPoint3({x, y, 0.0f});
    return {mapped.x, mapped.y};
}

// Drives a GUIClipState directly, without a GUIState around it. The event is passed into the calls
// and rewritten in place, so the tests read its mouse back after each step. googletest builds a
// new fixture for each test, so the stack starts out empty and the event starts at the values
// below.
class GUIClipStateTest : public testing::Test
{
protected:
    GUIClipStateTest()
    {
        // A drag carries both a position and a delta, so one event covers both conversions. The
        // mouse at (150, 110) lies inside the area (100, 100, 200, 50) that the first two tests
        // push.
        m_Event.type = InputEventType::MouseDrag;
        m_Event.mousePosition = {150.0f, 110.0f};
        m_Event.mouseDelta = {5.0f, 0.0f};
    }

    GUIClipState m_Clip;
    InputEvent m_Event;
};

TEST_F(GUIClipStateTest, APushMovesTheMouseIntoTheAreaAndAPopBringsItBack)
{
    m_Clip.BeginOnGUI(m_Event);
    EXPECT_EQ(m_Event.mousePosition, Vector2f(150.0f, 110.0f));
    // The pass opens with a root entry reaching from -10000 to 30000 on both axes, so at this
    // level the mouse keeps its absolute position.
    EXPECT_EQ(m_Clip.GetVisibleRect(), (Rectf{-10000.0f, -10000.0f, 40000.0f, 40000.0f}));

    // The scroll offset moves the local origin but not the visible area: the origin becomes (100 +
    // 0, 100 - 20) = (100, 80), while the physical rect stays as pushed. The mouse therefore reads
    // (150 - 100, 110 - 80) = (50, 30), and the visible rect starts at local y = 100 - 80 = 20.
    m_Clip.Push(m_Event, {100.0f, 100.0f, 200.0f, 50.0f}, {0.0f, -20.0f}, {}, false);
    EXPECT_EQ(m_Clip.GetStack().back().physicalRect, (Rectf{100.0f, 100.0f, 200.0f, 50.0f}));
    EXPECT_EQ(m_Event.mousePosition, Vector2f(50.0f, 30.0f)) << "mouse - (100, 80)";
    EXPECT_EQ(m_Event.mouseDelta, Vector2f(5.0f, 0.0f)) << "the drag's delta, in local coordinates";
    EXPECT_EQ(m_Clip.GetVisibleRect(), (Rectf{0.0f, 20.0f, 200.0f, 50.0f}));
    EXPECT_TRUE(m_Clip.IsMouseInsideClip());
    // Clip goes from absolute to local and Unclip goes back: (7, 9) becomes (-93, -71) and then
    // (7, 9) again. A point outside the area is converted too, not clamped to it.
    EXPECT_EQ(m_Clip.Unclip(m_Clip.Clip({7.0f, 9.0f})), Vector2f(7.0f, 9.0f));
    // A rect is moved by the same origin, 7 + 100 and 9 + 80, and keeps its size.
    EXPECT_EQ(m_Clip.UnclipRect({7.0f, 9.0f, 4.0f, 3.0f}), (Rectf{107.0f, 89.0f, 4.0f, 3.0f}));

    // The pop has to come before EndOnGUI, which reports an entry still on the stack as an
    // imbalance.
    m_Clip.Pop(m_Event);
    EXPECT_EQ(m_Event.mousePosition, Vector2f(150.0f, 110.0f));
    LogCapture log;
    m_Clip.EndOnGUI(m_Event);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(GUIClipStateTest, AChildIsCutAtItsParentWithItsContentKeptInPlace)
{
    m_Clip.BeginOnGUI(m_Event);
    m_Clip.Push(m_Event, {100.0f, 100.0f, 200.0f, 50.0f}, {}, {}, false);
    // The child would span x = 70 to 170 in absolute terms, but its parent starts at 100, so 30
    // units are cut off and 70 remain. Those 30 go into the scroll offset as -30, which keeps
    // local 0 at 100 - 30 = 70 and stops the content from sliding right.
    m_Clip.Push(m_Event, {-30.0f, 0.0f, 100.0f, 20.0f}, {}, {}, false);
    EXPECT_EQ(m_Clip.GetStack().back().physicalRect, (Rectf{100.0f, 100.0f, 70.0f, 20.0f}));
    EXPECT_EQ(m_Clip.GetStack().back().scrollOffset, Vector2f(-30.0f, 0.0f));
    EXPECT_EQ(m_Clip.Unclip({0.0f, 0.0f}), Vector2f(70.0f, 100.0f)) << "local 0 stays 30 left of the parent";

    // This area lies wholly beyond its parent. Its size has to end at zero, not at a negative
    // width or height, and an empty clip never contains the mouse.
    m_Clip.Push(m_Event, {500.0f, 500.0f, 10.0f, 10.0f}, {}, {}, false);
    const Rectf outside = m_Clip.GetStack().back().physicalRect;
    EXPECT_EQ(outside.width, 0.0f);
    EXPECT_EQ(outside.height, 0.0f);
    EXPECT_FALSE(m_Clip.IsMouseInsideClip());
}

TEST_F(GUIClipStateTest, AScrollWheelKeepsItsAmount)
{
    // For a wheel event mouseDelta is an amount to scroll, not a distance between two mouse
    // positions, so neither the area's position nor its scroll offset may alter it.
    m_Event.type = InputEventType::ScrollWheel;
    m_Event.mouseDelta = {0.0f, 3.0f};
    m_Clip.BeginOnGUI(m_Event);
    m_Clip.Push(m_Event, {10.0f, 10.0f, 300.0f, 300.0f}, {0.0f, -40.0f}, {}, false);
    EXPECT_EQ(m_Event.mouseDelta, Vector2f(0.0f, 3.0f));
}

TEST_F(GUIClipStateTest, ImbalanceAndBadMatricesAreLoggedAndChangeNothing)
{
    LogCapture log;
    m_Clip.BeginOnGUI(m_Event);
    // Only the root entry is on the stack here. Popping it is refused with an error, so the pass
    // still has an entry to work from.
    m_Clip.Pop(m_Event);
    EXPECT_EQ(m_Clip.GetStack().size(), 1u);

    Matrix4x4f flat = Matrix4x4f::kIdentity;
    // A zero Z scale leaves x and y mapping as before but makes the matrix singular, and the mouse
    // can only be brought into local coordinates through an inverse.
    flat.Get(2, 2) = 0.0f;
    Matrix4x4f moved = Matrix4x4f::kIdentity;
    moved.SetTranslate({5.0f, 0.0f, 0.0f});
    // The mouse goes through the inverse of the matrix: a translation of +5 in x turns 150 into
    // 145.
    m_Clip.SetMatrix(m_Event, moved);
    EXPECT_EQ(m_Event.mousePosition, Vector2f(145.0f, 110.0f)) << "the new matrix maps the mouse at once";
    m_Clip.SetMatrix(m_Event, flat);
    EXPECT_EQ(m_Clip.GetMatrix(), moved);
    EXPECT_EQ(m_Event.mousePosition, Vector2f(145.0f, 110.0f)) << "and stays in force";

    // Left without a pop so that EndOnGUI finds one entry too many.
    m_Clip.Push(m_Event, {0.0f, 0.0f, 10.0f, 10.0f}, {}, {}, false);
    m_Clip.EndOnGUI(m_Event);
    // ElementsAre checks the number, order and full text of the messages, so an extra error or a
    // reworded message fails here.
    EXPECT_THAT(log.Errors(),
                ElementsAre("Invalid GUIClip stack popping",
                            "Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did "
                            "you scale by 0 on Z-axis?",
                            "GUI Error: You are pushing more GUIClips than you are popping. Make sure they are "
                            "balanced)"));

    for (const InputEventType unchecked : {InputEventType::Used, InputEventType::Ignore})
    {
        // A separate capture for each type keeps these passes apart from the three errors expected
        // above. The push is again left unpopped, as in the case that was reported.
        LogCapture quiet;
        m_Event.type = unchecked;
        m_Clip.BeginOnGUI(m_Event);
        m_Clip.Push(m_Event, {0.0f, 0.0f, 10.0f, 10.0f}, {}, {}, false);
        m_Clip.EndOnGUI(m_Event);
        EXPECT_TRUE(quiet.Errors().empty())
            << "a used or ignored event is not checked: " << static_cast<int>(unchecked);
    }
}

// Before a pass begins, or once it has ended, the stack is empty: a push and a second end are refused, the event is
// left as it is, and every point maps to the origin.
TEST_F(GUIClipStateTest, WithoutAPassPushingAndEndingAreRefusedAndPointsMapToTheOrigin)
{
    LogCapture log;
    // A push places its area relative to the entry on top, and before BeginOnGUI there is none.
    m_Clip.Push(m_Event, {0.0f, 0.0f, 10.0f, 10.0f}, {}, {}, false);
    EXPECT_TRUE(m_Clip.GetStack().empty());
    m_Clip.EndOnGUI(m_Event);
    EXPECT_EQ(m_Event.mousePosition, Vector2f(150.0f, 110.0f)) << "the refused end gives nothing back";
    EXPECT_EQ(m_Event.mouseDelta, Vector2f(5.0f, 0.0f));
    EXPECT_EQ(m_Clip.Unclip({3.0f, 4.0f}), Vector2f(0.0f, 0.0f));
    EXPECT_EQ(m_Clip.Clip({3.0f, 4.0f}), Vector2f(0.0f, 0.0f));
    EXPECT_EQ(m_Clip.UnclipRect({3.0f, 4.0f, 5.0f, 6.0f}), Rectf{});
    EXPECT_THAT(log.Errors(),
                ElementsAre("GUIClip pushing empty stack not allowed.",
                            "GUI Error: You are popping more GUIClips than you are pushing. Make sure they are "
                            "balanced)"));

    // The refused calls leave the object usable: a normal pass follows, and (3, 4) maps to (20 +
    // 3, 30 + 4).
    m_Clip.BeginOnGUI(m_Event);
    m_Clip.Push(m_Event, {20.0f, 30.0f, 10.0f, 10.0f}, {}, {}, false);
    EXPECT_EQ(m_Clip.Unclip({3.0f, 4.0f}), Vector2f(23.0f, 34.0f)) << "inside a pass a point moves by the area";
}

TEST_F(GUIClipStateTest, TheClipMatrixMapsTheRectOntoTheOpaqueInteriorAndAnEmptyRectOntoTheRing)
{
    // The rect's corners land on 1/16 and 15/16 of the texture, which leaves a ring of 1/16 on
    // each side for points outside the rect. In x the scale is 0.875 / 100 = 0.00875 and the
    // offset 0.0625 - 10 * 0.00875 = -0.025, so 110 maps to 0.9375.
    const Matrix4x4f matrix = CalcGUIClipTextureMatrix({10.0f, 20.0f, 100.0f, 50.0f});
    EXPECT_EQ(UV(matrix, 10.0f, 20.0f), Vector2f(0.0625f, 0.0625f));
    EXPECT_EQ(UV(matrix, 110.0f, 70.0f), Vector2f(0.9375f, 0.9375f));
    // The input z of 7 does not pass through; the result is 1.
    EXPECT_EQ(matrix.MultiplyPoint3({1.0f, 2.0f, 7.0f}).z, 1.0f);

    // Being empty on one axis is enough. Dividing by that zero size would give an infinite scale,
    // and NaN once multiplied by 0, so both axes have to collapse to the corner instead.
    for (const Rectf& rect : {Rectf{10.0f, 20.0f, 0.0f, 50.0f}, Rectf{10.0f, 20.0f, 100.0f, 0.0f}})
    {
        const Matrix4x4f empty = CalcGUIClipTextureMatrix(rect);
        // At 1e30 even a tiny leftover scale on either axis would show up in the result.
        for (const float x : {-1e30f, 0.0f, 15.0f, 1e30f})
            EXPECT_EQ(UV(empty, x, x), Vector2f(0.0f, 0.0f)) << "finite, on the transparent corner";
    }
}

class GUIEventFilterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CreateGUIState();
        // Cleared here and again in TearDown, so a control left hot by one test cannot change what
        // the filters answer in the next.
        GetSharedGUIState().hotControl = 0;
    }
    void TearDown() override
    {
        GetSharedGUIState().hotControl = 0;
        DestroyGUIState();
    }

    // The current event with the mouse at `mouse`, inside a 100 x 100 area at the origin.
    InputEvent& Event(InputEventType type, Vector2f mouse)
    {
        // The result refers to the state's current event and is not a copy, so use it before
        // calling Event again. Type and mouse are set before BeginOnGUI and Push because those
        // calls read and convert them. With the area at the origin and no scrolling, local and
        // absolute positions are equal: (5, 5) is inside, and (500, 5) is outside by its x alone.
        GUIState& state = GetGUIState();
        InputEvent& event = state.GetEvent();
        event.type = type;
        event.mousePosition = mouse;
        state.clipState.BeginOnGUI(event);
        state.clipState.Push(event, {0.0f, 0.0f, 100.0f, 100.0f}, {}, {}, false);
        return event;
    }
};

TEST_F(GUIEventFilterTest, ADisabledGUIHidesInputButNotRepaint)
{
    GUIState& state = GetGUIState();
    state.enabled = false;
    EXPECT_EQ(GetEventType(state, Event(InputEventType::KeyDown, {5.0f, 5.0f})), InputEventType::Ignore);
    EXPECT_EQ(GetEventType(state, Event(InputEventType::Repaint, {5.0f, 5.0f})), InputEventType::Repaint);
    state.enabled = true;
    EXPECT_EQ(GetEventType(state, Event(InputEventType::MouseDown, {500.0f, 5.0f})), InputEventType::Ignore)
        << "outside the clip";
    // With no control hot, leaving the clip hides a press but not a drag.
    EXPECT_EQ(GetEventType(state, Event(InputEventType::MouseDrag, {500.0f, 5.0f})), InputEventType::MouseDrag);
}

TEST_F(GUIEventFilterTest, WhileAControlIsHotADragOutsideTheClipReachesOnlyIt)
{
    GUIState& state = GetGUIState();
    GetSharedGUIState().hotControl = 7;
    // Both checks on this event must come before the next Event call, which rewrites it as a key
    // press.
    const InputEvent& drag = Event(InputEventType::MouseDrag, {500.0f, 5.0f});
    EXPECT_EQ(GetEventTypeForControl(state, drag, 7), InputEventType::MouseDrag);
    EXPECT_EQ(GetEventTypeForControl(state, drag, 8), InputEventType::Ignore);
    state.keyboardControl = 8;
    const InputEvent& key = Event(InputEventType::KeyDown, {500.0f, 5.0f});
    EXPECT_EQ(GetEventTypeForControl(state, key, 8), InputEventType::KeyDown) << "the keyboard control";
    EXPECT_EQ(GetEventTypeForControl(state, key, 9), InputEventType::Ignore);

    // With the GUI disabled even the hot and the keyboard control hear no input, inside the clip too; a repaint
    // still reaches every control.
    state.enabled = false;
    // The mouse is inside the clip, so only the disabled flag can hide these events. Control 7 is
    // still hot and 8 still has the keyboard from the steps above.
    for (const InputEventType type : {InputEventType::MouseDrag, InputEventType::MouseUp, InputEventType::KeyDown})
    {
        const InputEvent& input = Event(type, {5.0f, 5.0f});
        EXPECT_EQ(GetEventTypeForControl(state, input, 7), InputEventType::Ignore) << static_cast<int>(type);
        EXPECT_EQ(GetEventTypeForControl(state, input, 8), InputEventType::Ignore) << static_cast<int>(type);
    }
    // Disabled, outside the clip, and asked for a control that is neither hot nor has the
    // keyboard: none of the three holds back a repaint.
    EXPECT_EQ(GetEventTypeForControl(state, Event(InputEventType::Repaint, {500.0f, 5.0f}), 9),
              InputEventType::Repaint);
}
// What each event type reads as, for the code at hand and for one control, by the GUI's enabled flag, the mouse
// inside or outside the clip, and whether the control is the hot one or has the keyboard.
TEST_F(GUIEventFilterTest, EachTypeReadsAsItsRowSays)
{
    using T = InputEventType;
    constexpr T I = T::Ignore;
    struct Row
    {
        T type;
        T disabled;        // GetEventType, and for any control, with the GUI disabled and no hot control
        T outside;         // ... with the GUI enabled and the mouse outside the clip
        T hotDisabled;     // for a control, while another one is hot, with the GUI disabled
        T hotOutside;      // ... enabled, outside, neither hot nor the keyboard control
        T outsideHot;      // ... enabled, outside, the hot control itself
        T outsideKeyboard; // ... enabled, outside, the keyboard control
    };
    // Rows differ in few cells. MouseMove and KeyDown part only in the last column: outside the
    // clip the keyboard control still gets keys and the wheel, but no mouse events. DragUpdated
    // and DragPerform are hidden by a disabled GUI or a mouse outside only while no control is
    // hot. Used reads as Used throughout.
    const Row rows[] = {
        {T::MouseDown, I, I, I, I, T::MouseDown, I},
        {T::MouseUp, I, I, I, I, T::MouseUp, I},
        {T::MouseMove, I, T::MouseMove, I, I, T::MouseMove, I},
        {T::MouseDrag, I, T::MouseDrag, I, I, T::MouseDrag, I},
        {T::KeyDown, I, T::KeyDown, I, I, T::KeyDown, T::KeyDown},
        {T::KeyUp, I, T::KeyUp, I, I, T::KeyUp, T::KeyUp},
        {T::ScrollWheel, I, T::ScrollWheel, I, I, T::ScrollWheel, T::ScrollWheel},
        {T::Repaint, T::Repaint, T::Repaint, T::Repaint, T::Repaint, T::Repaint, T::Repaint},
        {T::Layout, T::Layout, T::Layout, T::Layout, T::Layout, T::Layout, T::Layout},
        {T::DragUpdated, I, I, T::DragUpdated, T::DragUpdated, T::DragUpdated, T::DragUpdated},
        {T::DragPerform, I, I, T::DragPerform, T::DragPerform, T::DragPerform, T::DragPerform},
        {T::Ignore, I, I, I, I, I, I},
        {T::Used, T::Used, T::Used, T::Used, T::Used, T::Used, T::Used},
    };
    // Three different ids, none of them 0, which stands for no hot control. kOther is neither hot
    // nor the keyboard control in any check.
    constexpr int kHot = 7;
    constexpr int kKeyboardControl = 8;
    constexpr int kOther = 9;
    const Vector2f inside{5.0f, 5.0f};
    const Vector2f outside{500.0f, 5.0f};
    GUIState& state = GetGUIState();
    state.keyboardControl = kKeyboardControl;
    for (const Row& row : rows)
    {
        // The rows share the same expectations, so a failure would not tell which row it came from
        // without this trace.
        SCOPED_TRACE(static_cast<int>(row.type));
        // Needed on each turn, because the previous row leaves kHot set.
        GetSharedGUIState().hotControl = 0;
        state.enabled = false;
        EXPECT_EQ(GetEventType(state, Event(row.type, inside)), row.disabled);
        EXPECT_EQ(GetEventTypeForControl(state, Event(row.type, inside), kOther), row.disabled);
        state.enabled = true;
        // Enabled and inside the clip, a type reads as itself in every row, so the table has no
        // column for it.
        EXPECT_EQ(GetEventType(state, Event(row.type, inside)), row.type);
        EXPECT_EQ(GetEventType(state, Event(row.type, outside)), row.outside);
        EXPECT_EQ(GetEventTypeForControl(state, Event(row.type, outside), kOther), row.outside);

        GetSharedGUIState().hotControl = kHot;
        state.enabled = false;
        EXPECT_EQ(GetEventTypeForControl(state, Event(row.type, inside), kHot), row.hotDisabled);
        state.enabled = true;
        // Another control being hot does not hide an event inside the clip; that filter applies
        // only outside it.
        EXPECT_EQ(GetEventTypeForControl(state, Event(row.type, inside), kOther), row.type);
        EXPECT_EQ(GetEventTypeForControl(state, Event(row.type, outside), kOther), row.hotOutside);
        EXPECT_EQ(GetEventTypeForControl(state, Event(row.type, outside), kHot), row.outsideHot);
        EXPECT_EQ(GetEventTypeForControl(state, Event(row.type, outside), kKeyboardControl), row.outsideKeyboard);
    }
}
} // namespace
