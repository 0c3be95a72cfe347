#include "Input/MouseEmulation.h"

#include "Input/InputManager.h"
#include "Input/TouchTable.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr int kEmulatedButtons = 3;
constexpr int kGUIButtons = 2;
constexpr float kSmallestMovement = 1e-6f;

// Of the fingers that are down.
int GetLargestTapCount(const TouchTable& touches)
{
    int largest = 0;
    for (int index = 0; index < touches.GetActiveTouchCount(); ++index)
    {
        TouchRecord record;
        if (!touches.GetTouch(index, record))
            continue;
        const auto phase = static_cast<TouchPhase>(record.phase);
        if (phase != TouchPhase::Ended && phase != TouchPhase::Cancelled)
            largest = std::max(largest, record.tapCount);
    }
    return largest;
}
} // namespace

void MouseEmulation::Update(const TouchTable& touches, InputManager& input, float screenHeight,
                            std::vector<InputEvent>& guiEvents)
{
    const int live = touches.GetLiveTouchCount();
    for (int button = 0; button < kEmulatedButtons; ++button)
    {
        if (button < live)
            input.SetKeyState(kFirstMouseButton + button, true);
        else if (button < m_LastLiveCount)
            input.SetKeyState(kFirstMouseButton + button, false);
    }
    m_LastLiveCount = live;

    const int count = touches.GetActiveTouchCount();
    if (count == 0)
    {
        MakeGUIEvents(touches, input, screenHeight, guiEvents);
        return;
    }
    float sumX = 0.0f;
    float sumY = 0.0f;
    for (int index = 0; index < count; ++index)
    {
        TouchRecord record;
        touches.GetTouch(index, record);
        sumX += record.positionX;
        sumY += record.positionY;
    }
    const float averageX = sumX / static_cast<float>(count);
    const float averageY = sumY / static_cast<float>(count);
    input.SetMousePosition({averageX, averageY});
    input.SetMouseDelta({averageX - m_LastAverageX, averageY - m_LastAverageY, 0.0f});
    m_LastAverageX = averageX;
    m_LastAverageY = averageY;
    MakeGUIEvents(touches, input, screenHeight, guiEvents);
}

void MouseEmulation::MakeGUIEvents(const TouchTable& touches, const InputManager& input, float screenHeight,
                                   std::vector<InputEvent>& guiEvents)
{
    const InputEvent base = InputEvent::FromInputManager(input, screenHeight, GetLargestTapCount(touches));
    const InputManager::MouseDelta delta = input.GetMouseDelta();
    bool isDown[kGUIButtons];
    for (int button = 0; button < kGUIButtons; ++button)
        isDown[button] = input.GetKey(kFirstMouseButton + button);

    if (delta.x * delta.x + delta.y * delta.y + delta.wheel * delta.wheel > kSmallestMovement)
    {
        InputEvent moved = base;
        moved.type = InputEventType::MouseMove;
        // With both buttons held the drag is the second button's.
        for (int button = 0; button < kGUIButtons; ++button)
        {
            if (m_WasButtonDown[button] && isDown[button])
            {
                moved.type = InputEventType::MouseDrag;
                moved.button = button;
            }
        }
        guiEvents.push_back(moved);
    }
    for (int button = 0; button < kGUIButtons; ++button)
    {
        if (isDown[button] == m_WasButtonDown[button])
            continue;
        InputEvent change = base;
        change.type = isDown[button] ? InputEventType::MouseDown : InputEventType::MouseUp;
        change.button = button;
        guiEvents.push_back(change);
        if (!isDown[button])
        {
            InputEvent away;
            away.type = InputEventType::MouseUp;
            away.mousePosition = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
            guiEvents.push_back(away);
        }
        m_WasButtonDown[button] = isDown[button];
    }
}
