// The one global state of the immediate-mode GUI that every GUI internal call reaches: the GUI colours, the enabled
// and changed flags, the running script's GUI depth, tooltips, control names and keyboard focus, control IDs, the
// clip stack with the GUI matrix, and the event the scripts are handling. While a script's (or a window's) GUI code
// runs, its control-ID list is current and all IDs come from it. Between events the keyboard focus, the control
// names and the window list live in the GUI manager's GUIKeyboardState and are lent to the GUI state for each event.
// The shared part (the ID counter, the hot control) outlives the state. Main thread only.
#pragma once

#include "Core/Math/ColorRGBA.h"
#include "Gui/BehaviourGUIState.h"
#include "Gui/GUIClipState.h"
#include "Input/InputEvent.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

class GUIWindowState;

struct SharedGUIState
{
    std::int32_t nextControlID = 1;
    std::int32_t hotControl = 0;
    bool hoverAllowed = true;
};

struct NamedControl
{
    std::int32_t id = 0;
    // The window whose function ran when the control was named; -1 for none.
    std::int32_t windowID = -1;
};

using NamedControls = std::map<std::string, NamedControl>;

struct GUIState
{
    GUIState();
    ~GUIState();
    GUIState(const GUIState&) = delete;
    GUIState& operator=(const GUIState&) = delete;

    static constexpr ColorRGBAf kWhite{1.0f, 1.0f, 1.0f, 1.0f};

    // The start and end of one script's or one window's pass. The start resets colours and flags; returns the new
    // nesting depth.
    int SetBehaviourGUIState(BehaviourGUIState& state);
    void ClearBehaviourGUIState();

    std::int32_t GetControlID(std::int32_t hint, int focusType);
    std::int32_t GetControlIDWithRect(std::int32_t hint, int focusType, const Rectf& rect);

    void SetNextControlName(std::string name) { nextControlName = std::move(name); }
    // Empty when no named control has the keyboard.
    std::string GetNameOfFocusedControl() const;
    void FocusControl(const std::string& name);

    void SetMouseTooltip(std::u16string text) { mouseTooltip = std::move(text); }
    void SetKeyboardTooltip(std::u16string text) { keyboardTooltip = std::move(text); }
    // The mouse tooltip when set, else the keyboard one, else none.
    const std::optional<std::u16string>& GetTooltip() const { return mouseTooltip ? mouseTooltip : keyboardTooltip; }

    // The managed master event becomes current, then receives a copy of `event`.
    void SetEvent(const InputEvent& event);
    void SetNativeEvent(InputEvent* event) { currentEvent = event != nullptr ? event : m_OwnEvent.get(); }
    InputEvent& GetEvent() const { return *currentEvent; }

    // Tab and Shift+Tab over the lists that took part in the event, in the order the GUI manager gives.
    void CycleKeyboardControl(std::span<BehaviourGUIState* const> states, bool forward);

    std::int32_t keyboardControl = 0;
    std::unique_ptr<NamedControls> namedControls;
    // Lent by the GUI manager during an event; owned by the keyboard state otherwise.
    GUIWindowState* windowState = nullptr;
    ColorRGBAf color = kWhite;
    ColorRGBAf backgroundColor = kWhite;
    ColorRGBAf contentColor = kWhite;
    bool enabled = true;
    bool changed = false;
    std::int32_t depth = 0;
    bool keyboardFocusVisible = true;
    std::optional<std::string> nextControlName;
    std::optional<std::u16string> mouseTooltip;
    std::optional<std::u16string> keyboardTooltip;
    BehaviourGUIState* currentBehaviourState = nullptr;
    GUIClipState clipState;
    bool mouseUsed = false;
    SharedGUIState* shared;
    int guiDepth = 0;

private:
    std::unique_ptr<InputEvent> m_OwnEvent;
    InputEvent* currentEvent;
};

// What survives from one event to the next.
class GUIKeyboardState
{
public:
    GUIKeyboardState();
    ~GUIKeyboardState();
    GUIKeyboardState(const GUIKeyboardState&) = delete;
    GUIKeyboardState& operator=(const GUIKeyboardState&) = delete;

    void LoadIntoGUIState(GUIState& state);
    void SaveFromGUIState(GUIState& state);
    void ReleaseWindowHandles();

    std::int32_t keyboardControl = 0;
    bool keyboardFocusVisible = true;
    std::unique_ptr<GUIWindowState> windowState;
    std::unique_ptr<NamedControls> namedControls;
};

void CreateGUIState();
void DestroyGUIState();
// Null before CreateGUIState and after DestroyGUIState.
GUIState* GetGUIStatePointer();
GUIState& GetGUIState();
SharedGUIState& GetSharedGUIState();
