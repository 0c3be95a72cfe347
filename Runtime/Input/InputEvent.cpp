/*
 * Builds a GUI event from the input manager's current mouse state.
 */
#include "Input/InputEvent.h"

#include "Input/InputManager.h"

#include <algorithm>

InputEvent InputEvent::FromInputManager(const InputManager& input, float screenHeight, int largestTapCount)
{
    InputEvent event;
    const InputManager::MousePosition position = input.GetMousePosition();
    const InputManager::MouseDelta delta = input.GetMouseDelta();
    // On a screen 600 high, a mouse 100 above the bottom gets y 500.
    event.mousePosition = Vector2f(position.x, screenHeight - position.y);
    event.mouseDelta = Vector2f(delta.x, delta.y);
    event.pressure = 1.0f;
    event.clickCount = std::max(1, largestTapCount);
    return event;
}
