#include "Platform/HeldInput.h"

#include <algorithm>
#include <numeric>

void HeldInput::NoteTouch(const TouchEvent& touch)
{
    const auto at = std::find(m_Fingers.begin(), m_Fingers.end(), touch.finger);
    const auto index = at - m_Fingers.begin();
    switch (touch.phase)
    {
    case TouchPhase::Began:
        if (at == m_Fingers.end())
        {
            m_Fingers.push_back(touch.finger);
            m_Places.push_back({touch.x, touch.y});
        }
        else
        {
            m_Places[index] = {touch.x, touch.y};
        }
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        if (at != m_Fingers.end())
            m_Places[index] = {touch.x, touch.y};
        break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
        if (at != m_Fingers.end())
        {
            m_Fingers.erase(at);
            m_Places.erase(m_Places.begin() + index);
        }
        break;
    }
}

void HeldInput::NoteKey(int key, bool isDown)
{
    if (isDown)
        m_Keys.insert(key);
    else
        m_Keys.erase(key);
}

void HeldInput::NoteMouseButton(int button, bool isDown)
{
    if (isDown)
        m_MouseButtons.insert(button);
    else
        m_MouseButtons.erase(button);
}

bool HeldInput::IsFingerDown(std::uint64_t finger) const
{
    return std::find(m_Fingers.begin(), m_Fingers.end(), finger) != m_Fingers.end();
}

void HeldInput::Release(PlatformEventSink& sink, double timestamp, float mouseX, float mouseY)
{
    std::vector<std::size_t> order(m_Fingers.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) { return m_Fingers[a] < m_Fingers[b]; });
    for (const std::size_t index : order)
    {
        TouchEvent touch;
        touch.finger = m_Fingers[index];
        touch.phase = TouchPhase::Cancelled;
        touch.x = touch.previousX = m_Places[index].x;
        touch.y = touch.previousY = m_Places[index].y;
        touch.timestamp = timestamp;
        sink.OnTouch(touch);
    }
    m_Fingers.clear();
    m_Places.clear();
    for (const int key : m_Keys)
        sink.OnKey(key, false);
    m_Keys.clear();
    for (const int button : m_MouseButtons)
        sink.OnMouse({.kind = MouseEventKind::ButtonUp, .button = button, .x = mouseX, .y = mouseY});
    m_MouseButtons.clear();
}
