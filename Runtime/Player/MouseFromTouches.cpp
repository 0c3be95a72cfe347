/*
 * Keeps one emulation state across frames, lets it turn the touch table into mouse input and a
 * list of GUI events, and queues those events in the order they were produced.
 */
#include "Player/MouseFromTouches.h"

#include "Gui/GUIManager.h"
#include "Input/InputManager.h"
#include "Input/MouseEmulation.h"
#include "Input/TouchTable.h"
#include "Platform/ScreenManager.h"

#include <vector>

namespace
{
MouseEmulation s_Emulation;
} // namespace

void EmulateMouseFromTouches()
{
    InputManager* input = GetInputManager();
    if (input == nullptr)
        return;
    const ScreenManager* screen = GetScreenManager();
    const float screenHeight = screen != nullptr ? static_cast<float>(screen->GetHeight()) : 0.0f;
    std::vector<InputEvent> events;
    s_Emulation.Update(GetTouchTable(), *input, screenHeight, events);
    GUIManager* gui = GetGUIManager();
    // The events live only in this call, so without a GUI manager this frame's are dropped, not
    // kept for later.
    if (gui == nullptr)
        return;
    for (const InputEvent& event : events)
        gui->QueueEvent(event);
}

void ResetMouseEmulation()
{
    s_Emulation.Reset();
}
