// The native button and toggle, pressed and released as a finger does.
#include "Gui/GUIControls.h"
#include "Gui/GUIState.h"
#include "Gui/GUIStyle.h"

#include <gmock/gmock.h>

namespace
{
constexpr int kID = 42;
// Spans x from 10 to 110 and y from 10 to 50, so kInside (50, 30) lies in it and kOutside (300,
// 300) is past both far edges.
constexpr Rectf kButton{10.0f, 10.0f, 100.0f, 40.0f};
constexpr Vector2f kInside{50.0f, 30.0f};
constexpr Vector2f kOutside{300.0f, 300.0f};

class GUIControlsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CreateGUIState();
        // The hot control is kept in the shared state, not in the GUIState that State() returns,
        // so it is zeroed by hand at both ends of a test. A press that one test leaves unreleased
        // then cannot count in the next.
        GetSharedGUIState().hotControl = 0;
    }
    void TearDown() override
    {
        GetSharedGUIState().hotControl = 0;
        DestroyGUIState();
    }

    GUIState& State() { return GetGUIState(); }

    // The button's answer to one event, and the event's type afterwards.
    std::pair<bool, InputEventType> Button(InputEventType type, Vector2f mouse, std::uint16_t character = 0)
    {
        // A reference to the state's own event, not a copy: what the control does to the type is
        // what the helper reads back after the call.
        InputEvent& event = State().GetEvent();
        event.type = type;
        event.mousePosition = mouse;
        event.character = character;
        // The clip state is handed the event after its type and position are written, so it starts
        // from this event and not from the previous one.
        State().clipState.BeginOnGUI(event);
        const bool clicked = DoButtonWithID(State(), kButton, m_Content, m_Style, kID);
        // The type is Used if the button took the event, otherwise still the one passed in.
        return {clicked, event.type};
    }

    bool Toggle(bool value, InputEventType type, Vector2f mouse)
    {
        InputEvent& event = State().GetEvent();
        event.type = type;
        event.mousePosition = mouse;
        State().clipState.BeginOnGUI(event);
        return DoToggle(State(), kButton, value, m_Content, m_Style, kID);
    }

    GUIStyle m_Style;
    GUIContent m_Content;
};

TEST_F(GUIControlsTest, PressAndReleaseInsideClicksOnceAndSetsChanged)
{
    EXPECT_EQ(Button(InputEventType::MouseDown, kInside), std::make_pair(false, InputEventType::Used));
    EXPECT_EQ(GetSharedGUIState().hotControl, kID);
    // The drag is far outside the rect and is used all the same: being hot decides here, not the
    // position.
    EXPECT_EQ(Button(InputEventType::MouseDrag, kOutside), std::make_pair(false, InputEventType::Used))
        << "the hot button keeps the drag";
    EXPECT_EQ(Button(InputEventType::MouseUp, kInside), std::make_pair(true, InputEventType::Used));
    EXPECT_EQ(GetSharedGUIState().hotControl, 0);
    EXPECT_TRUE(State().changed);
}

TEST_F(GUIControlsTest, ReleasingOutsideUsesTheEventButClicksNothing)
{
    Button(InputEventType::MouseDown, kInside);
    EXPECT_EQ(Button(InputEventType::MouseUp, kOutside), std::make_pair(false, InputEventType::Used));
    EXPECT_EQ(GetSharedGUIState().hotControl, 0);
    EXPECT_FALSE(State().changed);

    // The release above set the hot control back to 0, so this press starts afresh, and the button
    // leaves its type as it was.
    EXPECT_EQ(Button(InputEventType::MouseDown, kOutside), std::make_pair(false, InputEventType::MouseDown));
    EXPECT_EQ(Button(InputEventType::MouseUp, kInside), std::make_pair(false, InputEventType::MouseUp))
        << "a press outside never made it hot";
}

// The left and top edges belong to the button, the right and bottom ones to what lies beyond it.
TEST_F(GUIControlsTest, APressOnTheFarEdgesIsOutside)
{
    // The far edges are 10 + 100 = 110 across and 10 + 40 = 50 down. A press at 109.5, 49.5 is
    // still in, while exactly 110 or exactly 50 is out.
    const std::pair<Vector2f, bool> presses[] = {{{10.0f, 10.0f}, true},
                                                 {{109.5f, 49.5f}, true},
                                                 {{110.0f, 30.0f}, false},
                                                 {{50.0f, 50.0f}, false},
                                                 {{9.5f, 30.0f}, false}};
    for (const auto& [at, inside] : presses)
    {
        // No press in this loop is released, so without the reset a row expected outside would
        // still find kID hot from the row before.
        GetSharedGUIState().hotControl = 0;
        Button(InputEventType::MouseDown, at);
        EXPECT_EQ(GetSharedGUIState().hotControl == kID, inside) << at.x << ", " << at.y;
    }
}

TEST_F(GUIControlsTest, SpaceClicksOnlyTheButtonWithTheKeyboard)
{
    // The mouse is outside in all three calls, which leaves the keyboard control and the character
    // to decide. A space without the focus and an 'x' with it both fail.
    EXPECT_FALSE(Button(InputEventType::KeyDown, kOutside, ' ').first);
    State().keyboardControl = kID;
    EXPECT_FALSE(Button(InputEventType::KeyDown, kOutside, 'x').first);
    EXPECT_EQ(Button(InputEventType::KeyDown, kOutside, ' '), std::make_pair(true, InputEventType::Used));
}

TEST_F(GUIControlsTest, ADragWhileAnotherControlIsHotIsLeftAlone)
{
    GetSharedGUIState().hotControl = kID + 1;
    EXPECT_EQ(Button(InputEventType::MouseDrag, kInside), std::make_pair(false, InputEventType::MouseDrag));
}

TEST_F(GUIControlsTest, AToggleFlipsOnAClickAndKeepsItsValueWhenReleasedOutside)
{
    // The toggle's value is the caller's: it goes in with each event and the answer comes back.
    // The press returns false unchanged, and the release inside returns the flipped value, true.
    EXPECT_FALSE(Toggle(false, InputEventType::MouseDown, kInside));
    EXPECT_TRUE(Toggle(false, InputEventType::MouseUp, kInside));
    EXPECT_TRUE(Toggle(true, InputEventType::MouseDown, kInside));
    // Released outside, true comes back as true, yet the event is used and the hot control freed,
    // just as for the button.
    EXPECT_TRUE(Toggle(true, InputEventType::MouseUp, kOutside));
    EXPECT_EQ(State().GetEvent().type, InputEventType::Used);
    EXPECT_EQ(GetSharedGUIState().hotControl, 0);
}
} // namespace
