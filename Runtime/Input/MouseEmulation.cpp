#include "Input/MouseEmulation.h"

#include "Input/InputManager.h"
#include "Input/TouchTable.h"

namespace
{
constexpr int kEmulatedButtons = 3;
} // namespace

void MouseEmulation::Update(const TouchTable& touches, InputManager& input)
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
        return;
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
}
