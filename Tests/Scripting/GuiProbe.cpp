// The native side of the test assembly's GuiScript: the GUI events a test hands to the GUI manager's queue, as the
// shell's would be, and the repaint that a frame with a graphics device runs after its cameras.
#include "Bindings/InternalCallTable.h"
#include "Gui/GUIManager.h"
#include "Input/InputEvent.h"

#include <cstdint>

namespace
{
void GuiScript_Queue(int type, float x, float y, float deltaX, float deltaY, int keyCode, std::uint16_t character,
                     int modifiers)
{
    GUIManager* gui = GetGUIManager();
    if (gui == nullptr)
        return;
    InputEvent event;
    event.type = static_cast<InputEventType>(type);
    event.mousePosition = {x, y};
    event.mouseDelta = {deltaX, deltaY};
    event.keyCode = static_cast<std::uint16_t>(keyCode);
    event.character = character;
    event.modifiers = static_cast<std::uint32_t>(modifiers);
    event.pressure = 1.0f;
    event.clickCount = 1;
    gui->QueueEvent(event);
}

void GuiScript_Repaint()
{
    if (GUIManager* gui = GetGUIManager())
        gui->Repaint();
}

const InternalCallTable kGuiScriptCalls("VeltoEngine.Testing.GuiScript",
                                        {
                                            INTERNAL_CALL("Queue", GuiScript_Queue),
                                            INTERNAL_CALL("Repaint", GuiScript_Repaint),
                                        });
} // namespace
