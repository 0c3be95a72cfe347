/*
 * Decides clicks over several events: a press inside makes the control hot, and the release
 * completes the click only if that control is still hot and the mouse is inside again. The state
 * between the two events lives in the shared GUI state, not here, so a control must come with the
 * same ID each time. Repaint is split off first and only draws; an input event that a control
 * handles is marked Used, so controls that run later in the pass do not react to it.
 */
#include "Gui/GUIControls.h"

#include "Gui/GUIEventFilters.h"
#include "Gui/GUIState.h"
#include "Gui/GUIStyle.h"

namespace
{
constexpr std::uint16_t kSpace = 32;

bool Contains(const Rectf& rect, Vector2f point)
{
    // Half-open, so of two controls that share an edge only one is hit: x = 10 with width 20 takes
    // 10 but not 30.
    return rect.x <= point.x && point.x < rect.x + rect.width && rect.y <= point.y && point.y < rect.y + rect.height;
}

// The shared handling of the button and the toggle: whether the control was clicked in this event.
bool HandleClick(GUIState& state, const Rectf& position, int controlID)
{
    InputEvent& event = state.GetEvent();
    SharedGUIState& shared = *state.shared;
    switch (GetEventTypeForControl(state, event, controlID))
    {
    case InputEventType::MouseDown:
        if (Contains(position, event.mousePosition))
        {
            shared.hotControl = controlID;
            event.type = InputEventType::Used;
        }
        return false;
    case InputEventType::MouseUp:
        if (shared.hotControl != controlID)
            return false;
        // Ownership ends before the position is tested; a release outside the control cancels the
        // click but must still free the mouse for others.
        shared.hotControl = 0;
        event.type = InputEventType::Used;
        if (!Contains(position, event.mousePosition))
            return false;
        state.changed = true;
        return true;
    case InputEventType::MouseDrag:
        if (shared.hotControl == controlID)
            event.type = InputEventType::Used;
        return false;
    case InputEventType::KeyDown:
        // The space key clicks at once, without a hot control, but only for the control with
        // keyboard focus.
        if (event.character != kSpace || state.keyboardControl != controlID)
            return false;
        event.type = InputEventType::Used;
        state.changed = true;
        return true;
    default:
        return false;
    }
}
} // namespace

bool DoButton(GUIState& state, const Rectf& position, const GUIContent& content, const GUIStyle& style)
{
    // The ID is requested on every event, before its type is looked at, because the release is
    // matched to the press by ID.
    const int id = state.GetControlIDWithRect(kButtonHint, static_cast<int>(FocusType::Native), position);
    return DoButtonWithID(state, position, content, style, id);
}

bool DoButtonWithID(GUIState& state, const Rectf& position, const GUIContent& content, const GUIStyle& style,
                    int controlID)
{
    if (GetEventTypeForControl(state, state.GetEvent(), controlID) == InputEventType::Repaint)
    {
        style.DrawForControl(state, position, content, controlID, false);
        return false;
    }
    return HandleClick(state, position, controlID);
}

bool DoToggle(GUIState& state, const Rectf& position, bool value, const GUIContent& content, const GUIStyle& style,
              int controlID)
{
    if (GetEventTypeForControl(state, state.GetEvent(), controlID) == InputEventType::Repaint)
    {
        style.DrawForControl(state, position, content, controlID, value);
        return value;
    }
    // The toggle stores nothing: a click on a true value returns false, and the caller has to pass
    // that back in next time.
    return HandleClick(state, position, controlID) ? !value : value;
}

void DoLabel(GUIState& state, const Rectf& position, const GUIContent& content, const GUIStyle& style)
{
    if (state.GetEvent().type != InputEventType::Repaint)
        return;
    style.Draw(state, position, content, false, false, false, false);
    // Both tests are needed: if a label spans x from 0 to 100 but only 0 to 60 is visible, a mouse
    // at 80 gives no tooltip.
    if (!content.tooltip.empty() && Contains(position, state.GetEvent().mousePosition) &&
        Contains(state.clipState.GetVisibleRect(), state.GetEvent().mousePosition))
        state.SetMouseTooltip(content.tooltip);
}
