// The mouse of the input manager, made from the touches once a frame: buttons 0 to 2 held by the first three live
// fingers, the position the average of the frame's touches. It also makes the frame's GUI mouse events: a move or
// drag when the mouse moved, then a press or release of buttons 0 and 1 when they changed, each release followed by
// one far off the screen so that nothing stays under the mouse. Main thread only.
#pragma once

#include "Input/InputEvent.h"

#include <vector>

class InputManager;
class TouchTable;

class MouseEmulation
{
public:
    // `guiEvents` receives the frame's GUI events in order; `screenHeight` flips y into GUI coordinates.
    void Update(const TouchTable& touches, InputManager& input, float screenHeight, std::vector<InputEvent>& guiEvents);
    void Reset() { *this = {}; }

private:
    void MakeGUIEvents(const TouchTable& touches, const InputManager& input, float screenHeight,
                       std::vector<InputEvent>& guiEvents);

    int m_LastLiveCount = 0;
    float m_LastAverageX = 0.0f;
    float m_LastAverageY = 0.0f;
    bool m_WasButtonDown[2] = {false, false};
};
