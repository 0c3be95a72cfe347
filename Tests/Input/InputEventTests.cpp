/*
 * Checks how an event is built from the input manager's mouse state, and how a joystick axis with
 * unusable indices updates.
 */
#include "Input/InputEvent.h"
#include "Input/InputManager.h"
#include "Tests/Support/GameManagersTest.h"

#include <gmock/gmock.h>

namespace
{
class InputEventTests : public GameManagersTest
{
protected:
    void RegisterTestClasses() override { RegisterInputClasses(); }
};

TEST_F(InputEventTests, AnEventFromTheInputManagerHasTheMouseInGuiCoordinates)
{
    InputManager* input = CreateObject<InputManager>();
    input->SetMousePosition({.x = 30.0f, .y = 900.0f});
    input->SetMouseDelta({.x = 4.0f, .y = -2.0f, .wheel = 1.0f});

    // The height of 960 flips y, so 900 becomes 960 - 900 = 60, while x stays as it is. A click
    // count of 0 is raised to 1, and 3 passes through.
    const InputEvent event = InputEvent::FromInputManager(*input, 960.0f, 0);
    EXPECT_EQ(event.type, InputEventType::Ignore);
    EXPECT_EQ(event.mousePosition.x, 30.0f);
    EXPECT_EQ(event.mousePosition.y, 60.0f);
    EXPECT_EQ(event.mouseDelta.y, -2.0f) << "movement is not flipped";
    EXPECT_EQ(event.pressure, 1.0f);
    EXPECT_EQ(event.clickCount, 1);
    EXPECT_EQ(InputEvent::FromInputManager(*input, 960.0f, 3).clickCount, 3);
}

// A stick axis whose settings name no joystick or axis reads as at rest.
TEST_F(InputEventTests, AnAxisOfAJoystickOutsideTheTablesRests)
{
    InputManager* input = CreateObject<InputManager>();
    InputAxis stick;
    stick.type = static_cast<int>(InputAxisType::JoystickAxis);
    stick.joyNum = -3;
    stick.axis = -7;
    // Starting away from zero proves that Update overwrites the old value instead of leaving it
    // alone.
    stick.value = 0.5f;
    stick.Update(*input, 0.1f);
    EXPECT_EQ(stick.value, 0.0f);
}
} // namespace
