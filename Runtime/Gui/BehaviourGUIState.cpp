/*
 * Matches each control request of a pass against the entries recorded by earlier passes, and
 * appends an entry with a fresh ID when none fits. BeginPass rewinds the cursor and the Tab
 * results but keeps the entries, which is what makes IDs repeat from pass to pass.
 */
#include "Gui/BehaviourGUIState.h"

#include "Gui/GUIState.h"

void BehaviourGUIState::BeginPass()
{
    m_Cursor = 0;
    firstID = -1;
    lastID = -1;
    previousID = -1;
    nextID = -1;
    hasKeyboardControl = false;
    tabState = TabSearch::LookingForFocus;
}

std::int32_t BehaviourGUIState::GetNextID(std::int32_t hint, bool isKeyboardFocusable)
{
    // The search only moves forward. With hints A, B, C stored, asking for A and then C skips B;
    // asking for B after that finds nothing and appends a new entry.
    for (std::size_t index = m_Cursor; index < m_Entries.size(); ++index)
    {
        if (m_Entries[index].hint != hint)
            continue;
        m_Cursor = static_cast<std::uint32_t>(index + 1);
        if (m_Entries[index].id != 0)
            return m_Entries[index].id;
        break;
    }
    SharedGUIState& shared = GetSharedGUIState();
    // The counter is shared by all lists, so two lists do not hand out the same ID.
    const std::int32_t id = shared.nextControlID++;
    m_Entries.push_back({.hint = hint, .id = id, .isKeyboardFocusable = isKeyboardFocusable});
    m_Cursor = static_cast<std::uint32_t>(m_Entries.size());
    return id;
}

std::int32_t BehaviourGUIState::GetControlID(GUIState& state, std::int32_t hint, int focusType)
{
    const InputEvent& event = state.GetEvent();
    if (event.type == InputEventType::Used)
        return -1;
    const bool focusable = CanTakeKeyboardFocus(focusType);
    const std::int32_t id = GetNextID(hint, focusable);
    if (event.type == InputEventType::KeyDown && state.enabled && focusable)
    {
        // With focusable controls 5, 6 and 7 and the focus on 6, the pass ends with first 5,
        // previous 5, next 7 and last 7.
        if (tabState == TabSearch::FocusSeen)
        {
            nextID = id;
            tabState = TabSearch::NextSeen;
        }
        else if (tabState == TabSearch::LookingForFocus)
        {
            if (firstID == -1)
                firstID = id;
            if (id == state.keyboardControl)
            {
                tabState = TabSearch::FocusSeen;
                hasKeyboardControl = true;
            }
            else
            {
                previousID = id;
            }
        }
        lastID = id;
    }
    return id;
}

std::int32_t BehaviourGUIState::GetControlIDWithRect(GUIState& state, std::int32_t hint, int focusType,
                                                     const Rectf& rect)
{
    const std::int32_t id = GetControlID(state, hint, focusType);
    const InputEventType type = state.GetEvent().type;
    // GetNextID leaves the cursor just past the entry it used, so that entry is at m_Cursor - 1.
    // Layout events are skipped and keep the rectangle stored earlier.
    if (type != InputEventType::Layout && type != InputEventType::Used && CanTakeKeyboardFocus(focusType) &&
        m_Cursor > 0 && m_Cursor <= m_Entries.size())
        m_Entries[m_Cursor - 1].rect = rect;
    return id;
}
