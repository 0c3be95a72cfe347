// The control-ID list of one script's GUI code, or of one window's: it hands out IDs that stay the same from the
// layout pass to the real pass of an event and from frame to frame, as long as controls ask with the same hints in
// the same order, and records what moving the keyboard focus with Tab needs. Entries are never removed. Lives as
// long as its script or window. Main thread only.
#pragma once

#include "Core/Math/Rectf.h"

#include <cstdint>
#include <vector>

struct GUIState;

// The values are fixed: the managed FocusType has the same numbers.
enum class FocusType : std::int32_t
{
    Native = 0,
    Keyboard = 1,
    Passive = 2,
};

// Native and passive controls never take the keyboard.
constexpr bool CanTakeKeyboardFocus(int focusType)
{
    return focusType != static_cast<int>(FocusType::Native) && focusType != static_cast<int>(FocusType::Passive);
}

class BehaviourGUIState
{
public:
    struct Entry
    {
        std::int32_t hint = 0;
        std::int32_t id = 0;
        bool isKeyboardFocusable = false;
        Rectf rect{-1.0f, -1.0f, -1.0f, -1.0f};
    };

    enum class TabSearch : std::int32_t
    {
        LookingForFocus = 1,
        FocusSeen = 2,
        NextSeen = 3,
    };

    // At the start of every pass in which this list is current.
    void BeginPass();
    std::int32_t GetNextID(std::int32_t hint, bool isKeyboardFocusable);
    // -1 during a used event.
    std::int32_t GetControlID(GUIState& state, std::int32_t hint, int focusType);
    std::int32_t GetControlIDWithRect(GUIState& state, std::int32_t hint, int focusType, const Rectf& rect);

    const std::vector<Entry>& GetEntries() const { return m_Entries; }

    TabSearch tabState = TabSearch::LookingForFocus;
    std::int32_t firstID = -1;
    std::int32_t lastID = -1;
    std::int32_t previousID = -1;
    std::int32_t nextID = -1;
    bool hasKeyboardControl = false;

private:
    std::vector<Entry> m_Entries;
    std::uint32_t m_Cursor = 0;
};
