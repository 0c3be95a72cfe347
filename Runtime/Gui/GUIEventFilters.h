// How a control must see the current event: a disabled GUI hides input from every control, the mouse outside the
// current clip hides clicks, and while a control owns the mouse (the hot control) other controls outside the clip see
// no mouse or key input. Repaint and layout always get through. Main thread only.
#pragma once

#include "Input/InputEvent.h"

struct GUIState;

InputEventType GetEventType(const GUIState& state, const InputEvent& event);
InputEventType GetEventTypeForControl(const GUIState& state, const InputEvent& event, int controlID);
