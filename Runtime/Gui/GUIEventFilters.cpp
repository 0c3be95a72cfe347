/*
 * Computes the event type a control should act on and leaves the event itself untouched.
 * GetEventTypeForControl hands over to GetEventType while no control is hot, and otherwise applies
 * its own rules by control ID.
 */
#include "Gui/GUIEventFilters.h"

#include "Gui/GUIState.h"

InputEventType GetEventType(const GUIState& state, const InputEvent& event)
{
    const InputEventType type = event.type;
    if (!state.enabled)
    {
        const bool passes =
            type == InputEventType::Repaint || type == InputEventType::Layout || type == InputEventType::Used;
        return passes ? type : InputEventType::Ignore;
    }
    if (state.clipState.IsMouseInsideClip())
        return type;
    // Only these types depend on the clip; drags, keys and scrolling pass even with the mouse
    // outside.
    switch (type)
    {
    case InputEventType::MouseDown:
    case InputEventType::MouseUp:
    case InputEventType::DragUpdated:
    case InputEventType::DragPerform:
        return InputEventType::Ignore;
    default:
        return type;
    }
}

InputEventType GetEventTypeForControl(const GUIState& state, const InputEvent& event, int controlID)
{
    const int hot = state.shared->hotControl;
    if (hot == 0)
        return GetEventType(state, event);
    const InputEventType type = event.type;
    const bool inside = state.clipState.IsMouseInsideClip();
    switch (type)
    {
    case InputEventType::MouseDown:
    case InputEventType::MouseUp:
    case InputEventType::MouseMove:
    case InputEventType::MouseDrag:
        if (!state.enabled)
            return InputEventType::Ignore;
        // With control 7 hot and the mouse outside the clip, a release reaches 7 but is ignored
        // for 8. The hot control must see it, or it could not give up the mouse.
        return inside || controlID == hot ? type : InputEventType::Ignore;
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
    case InputEventType::ScrollWheel:
        if (!state.enabled)
            return InputEventType::Ignore;
        return inside || controlID == hot || controlID == state.keyboardControl ? type : InputEventType::Ignore;
    default:
        return type;
    }
}
