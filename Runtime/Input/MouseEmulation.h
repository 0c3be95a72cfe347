// The mouse of the input manager, made from the touches once a frame: buttons 0 to 2 held by the first three live
// fingers, the position the average of the frame's touches. Main thread only.
#pragma once

class InputManager;
class TouchTable;

class MouseEmulation
{
public:
    void Update(const TouchTable& touches, InputManager& input);
    void Reset() { *this = {}; }

private:
    int m_LastLiveCount = 0;
    float m_LastAverageX = 0.0f;
    float m_LastAverageY = 0.0f;
};
