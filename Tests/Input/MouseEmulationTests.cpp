// The GUI mouse events that the fingers make each frame: a move or drag first, then presses and releases of the
// first two buttons, every release followed by one far off the screen.
#include "Input/InputManager.h"
#include "Input/MouseEmulation.h"
#include "Input/TouchTable.h"
#include "Objects/Managers/ManagerContext.h"
#include "Tests/Support/GameManagersTest.h"

#include <gmock/gmock.h>

#include <limits>
#include <vector>

namespace
{
constexpr float kScreenHeight = 480.0f;

class MouseEmulationTests : public GameManagersTest
{
protected:
    void RegisterTestClasses() override { RegisterInputClasses(); }

    void SetUp() override
    {
        GameManagersTest::SetUp();
        m_Input = CreateObject<InputManager>();
        SetManagerInContext(ManagerSlot::InputManager, m_Input);
        RunOpeningFrames();
    }

    void Touch(std::uint64_t finger, TouchPhase phase, float x, float y, int tapCount = 1)
    {
        if (phase == TouchPhase::Began)
            m_Held.push_back(finger);
        m_Touches.RecordTouch(
            {.finger = finger, .phase = phase, .x = x, .y = y, .previousX = x, .previousY = y, .tapCount = tapCount},
            m_Held, kScreenHeight);
        if (phase == TouchPhase::Ended)
            std::erase(m_Held, finger);
    }

    // One tick of the shell: the frame's touches, then the mouse made of them.
    std::vector<InputEvent> Frame()
    {
        m_Touches.AdvanceFrame();
        std::vector<InputEvent> events;
        m_Emulation.Update(m_Touches, *m_Input, kScreenHeight, events);
        m_Input->InputEndFrame();
        return events;
    }

    static std::vector<InputEventType> Types(const std::vector<InputEvent>& events)
    {
        std::vector<InputEventType> types;
        for (const InputEvent& event : events)
            types.push_back(event.type);
        return types;
    }

    InputManager* m_Input = nullptr;
    TouchTable m_Touches;
    MouseEmulation m_Emulation;
    std::vector<std::uint64_t> m_Held;
};

using testing::ElementsAre;

TEST_F(MouseEmulationTests, ATapMovesPressesAndReleasesThenLeavesTheScreen)
{
    Touch(1, TouchPhase::Began, 100.0f, 200.0f);
    const std::vector<InputEvent> press = Frame();
    ASSERT_THAT(Types(press), ElementsAre(InputEventType::MouseMove, InputEventType::MouseDown));
    EXPECT_EQ(press[1].mousePosition, Vector2f(100.0f, 200.0f)) << "GUI coordinates, from the top left";
    EXPECT_EQ(press[1].button, 0);
    EXPECT_EQ(press[1].clickCount, 1);
    EXPECT_EQ(press[1].pressure, 1.0f);
    // The first touch ever moves the mouse from the origin of the screen, y growing upwards.
    EXPECT_EQ(press[0].mouseDelta, Vector2f(100.0f, kScreenHeight - 200.0f));

    Touch(1, TouchPhase::Moved, 110.0f, 200.0f);
    EXPECT_THAT(Types(Frame()), ElementsAre(InputEventType::MouseDrag)) << "held since the last frame";
    EXPECT_TRUE(Frame().empty()) << "held still";
    // A five-hundredth of a pixel is a move.
    Touch(1, TouchPhase::Moved, 110.002f, 200.0f);
    const std::vector<InputEvent> nudge = Frame();
    ASSERT_THAT(Types(nudge), ElementsAre(InputEventType::MouseDrag));
    EXPECT_NEAR(nudge[0].mouseDelta.x, 0.002f, 1e-4f);

    Touch(1, TouchPhase::Ended, 110.002f, 200.0f);
    const std::vector<InputEvent> release = Frame();
    ASSERT_THAT(Types(release), ElementsAre(InputEventType::MouseUp, InputEventType::MouseUp));
    EXPECT_EQ(release[0].mousePosition, Vector2f(110.002f, 200.0f));
    const float far = std::numeric_limits<float>::max();
    EXPECT_EQ(release[1].mousePosition, Vector2f(far, far));
    EXPECT_TRUE(Frame().empty()) << "nothing moves or changes";
}

TEST_F(MouseEmulationTests, ASecondFingerPressesTheSecondButton)
{
    Touch(1, TouchPhase::Began, 100.0f, 200.0f);
    Frame();
    Touch(1, TouchPhase::Moved, 100.0f, 200.0f, 2);
    Touch(2, TouchPhase::Began, 100.0f, 200.0f);
    const std::vector<InputEvent> events = Frame();
    ASSERT_THAT(Types(events), ElementsAre(InputEventType::MouseDown));
    EXPECT_EQ(events[0].button, 1);
    EXPECT_EQ(events[0].clickCount, 2) << "the largest tap count of the fingers, not the last one's";

    // Both fingers move on: a drag of the second button.
    Touch(1, TouchPhase::Moved, 120.0f, 200.0f);
    Touch(2, TouchPhase::Moved, 120.0f, 200.0f);
    const std::vector<InputEvent> drag = Frame();
    ASSERT_THAT(Types(drag), ElementsAre(InputEventType::MouseDrag));
    EXPECT_EQ(drag[0].button, 1);
}

// The click count is the largest tap count of the fingers still down, and at least 1.
TEST_F(MouseEmulationTests, TheClickCountIsThatOfTheFingersStillDown)
{
    Touch(1, TouchPhase::Began, 100.0f, 200.0f, 2);
    const std::vector<InputEvent> press = Frame();
    ASSERT_THAT(Types(press), ElementsAre(InputEventType::MouseMove, InputEventType::MouseDown));
    EXPECT_EQ(press[1].clickCount, 2);
    Touch(1, TouchPhase::Ended, 100.0f, 200.0f, 2);
    const std::vector<InputEvent> release = Frame();
    ASSERT_THAT(Types(release), ElementsAre(InputEventType::MouseUp, InputEventType::MouseUp));
    EXPECT_EQ(release[0].clickCount, 1) << "the lifted finger no longer counts";

    Touch(2, TouchPhase::Began, 100.0f, 200.0f, 0);
    const std::vector<InputEvent> untapped = Frame();
    ASSERT_THAT(Types(untapped), ElementsAre(InputEventType::MouseDown));
    EXPECT_EQ(untapped[0].clickCount, 1);
}

// Each of the first three fingers holds a button; the mouse lies at their average, and stays there once they lift.
TEST_F(MouseEmulationTests, ThreeFingersHoldThreeButtonsAtTheirAverageAndTheMouseStaysWhenTheyLift)
{
    Touch(1, TouchPhase::Began, 100.0f, 100.0f);
    Touch(2, TouchPhase::Began, 300.0f, 100.0f);
    Touch(3, TouchPhase::Began, 200.0f, 400.0f);
    const std::vector<InputEvent> press = Frame();
    // The third button makes no GUI events.
    ASSERT_THAT(Types(press),
                ElementsAre(InputEventType::MouseMove, InputEventType::MouseDown, InputEventType::MouseDown));
    EXPECT_EQ(press[1].button, 0);
    EXPECT_EQ(press[2].button, 1);
    for (int button = 0; button < 3; ++button)
        EXPECT_TRUE(m_Input->GetKey(kFirstMouseButton + button)) << button;
    EXPECT_EQ(m_Input->GetMousePosition().x, 200.0f);
    EXPECT_EQ(m_Input->GetMousePosition().y, kScreenHeight - 200.0f);

    Touch(3, TouchPhase::Ended, 200.0f, 400.0f);
    Frame();
    EXPECT_FALSE(m_Input->GetKey(kFirstMouseButton + 2));
    EXPECT_TRUE(m_Input->GetKey(kFirstMouseButton + 1));
    // Lifting one of two fingers releases the second button; the first stays down.
    Touch(2, TouchPhase::Ended, 300.0f, 100.0f);
    const std::vector<InputEvent> lift = Frame();
    ASSERT_THAT(Types(lift), ElementsAre(InputEventType::MouseDrag, InputEventType::MouseUp, InputEventType::MouseUp));
    EXPECT_EQ(lift[0].button, 0);
    EXPECT_EQ(lift[1].button, 1);
    EXPECT_TRUE(m_Input->GetKey(kFirstMouseButton));
    EXPECT_FALSE(m_Input->GetKey(kFirstMouseButton + 1));
    Touch(1, TouchPhase::Ended, 100.0f, 100.0f);
    Frame();
    Frame();
    EXPECT_FALSE(m_Input->GetKey(kFirstMouseButton));
    EXPECT_EQ(m_Input->GetMousePosition().x, 100.0f);
    EXPECT_EQ(m_Input->GetMousePosition().y, kScreenHeight - 100.0f);
}
} // namespace
