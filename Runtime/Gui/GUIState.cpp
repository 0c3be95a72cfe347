/*
 * Keeps the global GUI state, hands out control IDs, ties names to controls and moves the keyboard
 * focus. SetBehaviourGUIState and ClearBehaviourGUIState bracket a pass; between them IDs come
 * from the current list, outside them from the shared counter. GUIKeyboardState holds what
 * outlasts an event and passes it in with LoadIntoGUIState and back with SaveFromGUIState. The two
 * must be called in pairs, since the window list changes owner as a raw pointer.
 */
#include "Gui/GUIState.h"

#include "Gui/GUIWindows.h"
#include "Scripting/ScriptingInvocation.h"
#include "Scripting/ScriptingRuntime.h"

namespace
{
std::unique_ptr<GUIState> s_State;
} // namespace

GUIState::GUIState() : shared(&GetSharedGUIState()), m_OwnEvent(std::make_unique<InputEvent>())
{
    currentEvent = m_OwnEvent.get();
}

GUIState::~GUIState() = default;

int GUIState::SetBehaviourGUIState(BehaviourGUIState& state)
{
    currentBehaviourState = &state;
    color = kWhite;
    backgroundColor = kWhite;
    contentColor = kWhite;
    enabled = true;
    changed = false;
    // A script that sets no depth of its own is sorted as depth 1.
    depth = 1;
    state.BeginPass();
    return ++guiDepth;
}

void GUIState::ClearBehaviourGUIState()
{
    // A name that no control took and both tooltips end with the pass, so they do not carry over
    // to the next script.
    nextControlName.reset();
    mouseTooltip.reset();
    keyboardTooltip.reset();
    currentBehaviourState = nullptr;
    --guiDepth;
}

std::int32_t GUIState::GetControlID(std::int32_t hint, int focusType)
{
    if (currentBehaviourState == nullptr)
        return shared->nextControlID++;
    const std::int32_t id = currentBehaviourState->GetControlID(*this, hint, focusType);
    // A passive control does not take the pending name; it waits for the next control that can.
    if (focusType != static_cast<int>(FocusType::Passive) && nextControlName)
    {
        // A control of a used event has no ID; the name keeps the control it had.
        if (id != -1)
        {
            if (!namedControls)
                namedControls = std::make_unique<NamedControls>();
            const GUIWindow* window = windowState != nullptr ? windowState->currentWindow : nullptr;
            (*namedControls)[*nextControlName] = {id, window != nullptr ? window->id : -1};
        }
        nextControlName.reset();
    }
    return id;
}

std::int32_t GUIState::GetControlIDWithRect(std::int32_t hint, int focusType, const Rectf& rect)
{
    if (currentBehaviourState == nullptr)
        return shared->nextControlID++;
    const std::int32_t id = currentBehaviourState->GetControlIDWithRect(*this, hint, focusType, rect);
    if (focusType != static_cast<int>(FocusType::Passive) && nextControlName)
    {
        if (id != -1)
        {
            if (!namedControls)
                namedControls = std::make_unique<NamedControls>();
            // The window is stored with the ID so that FocusControl can later focus both.
            const GUIWindow* window = windowState != nullptr ? windowState->currentWindow : nullptr;
            (*namedControls)[*nextControlName] = {id, window != nullptr ? window->id : -1};
        }
        nextControlName.reset();
    }
    return id;
}

std::string GUIState::GetNameOfFocusedControl() const
{
    if (!namedControls)
        return {};
    for (const auto& [name, control] : *namedControls)
    {
        if (control.id == keyboardControl)
            return name;
    }
    return {};
}

void GUIState::FocusControl(const std::string& name)
{
    const NamedControl* found = nullptr;
    if (namedControls)
    {
        const auto entry = namedControls->find(name);
        if (entry != namedControls->end())
            found = &entry->second;
    }
    // An unknown name clears the focus: control 0 and window -1.
    keyboardControl = found != nullptr ? found->id : 0;
    FocusWindow(*this, found != nullptr ? found->windowID : -1);
}

void GUIState::SetEvent(const InputEvent& event)
{
    if (IsMonoRuntimeRunning())
    {
        // This runs before the copy because it can change which event is current, and the copy has
        // to land in the event that is current afterwards.
        ScriptingInvocation invocation("VeltoEngine", "Event", "Internal_MakeMasterEventCurrent");
        invocation.Invoke();
    }
    *currentEvent = event;
}

void GUIState::CycleKeyboardControl(std::span<BehaviourGUIState* const> states, bool forward)
{
    const int count = static_cast<int>(states.size());
    int focused = -1;
    for (int index = 0; index < count; ++index)
    {
        if (states[static_cast<std::size_t>(index)]->hasKeyboardControl)
        {
            focused = index;
            break;
        }
    }
    const auto at = [&](int index) -> const BehaviourGUIState& { return *states[static_cast<std::size_t>(index)]; };
    if (count == 0)
    {
        keyboardControl = 0;
        return;
    }
    if (forward)
    {
        if (focused != -1 && at(focused).nextID != -1)
        {
            keyboardControl = at(focused).nextID;
            return;
        }
        // Starts after the focused list and wraps round to it last: with three lists and the focus
        // in index 2, the order is 0, 1, 2. Lists without a focusable control have -1 and are
        // passed over.
        const int start = focused != -1 ? (focused + 1) % count : 0;
        for (int step = 0; step < count; ++step)
        {
            const int index = (start + step) % count;
            if (at(index).firstID != -1)
            {
                keyboardControl = at(index).firstID;
                return;
            }
        }
        keyboardControl = 0;
        return;
    }
    if (focused != -1 && at(focused).previousID != -1)
    {
        keyboardControl = at(focused).previousID;
        return;
    }
    // From just before the focused list (or the end) backwards, ending with the focused list itself.
    const int origin = focused != -1 ? focused : 0;
    for (int step = 1; step <= count; ++step)
    {
        // In C++ the remainder of a negative number is negative, so count is added before the
        // second remainder. With origin 0, step 1 and count 3: -1 % 3 is -1, plus 3 is 2, the last
        // list.
        const int index = ((origin - step) % count + count) % count;
        if (at(index).lastID != -1)
        {
            keyboardControl = at(index).lastID;
            return;
        }
    }
    keyboardControl = 0;
}

GUIKeyboardState::GUIKeyboardState() = default;
// Defined here, where GUIWindowState is a complete type, which unique_ptr needs in order to delete
// it.
GUIKeyboardState::~GUIKeyboardState() = default;

void GUIKeyboardState::LoadIntoGUIState(GUIState& state)
{
    state.keyboardControl = keyboardControl;
    state.namedControls = std::move(namedControls);
    // Gives up ownership without deleting; until the save, the GUI state has the only pointer to
    // the list.
    state.windowState = windowState.release();
    state.keyboardFocusVisible = keyboardFocusVisible;
}

void GUIKeyboardState::SaveFromGUIState(GUIState& state)
{
    keyboardControl = state.keyboardControl;
    namedControls = std::move(state.namedControls);
    windowState.reset(state.windowState);
    // Cleared so that the list has one owner again; DestroyGUIState deletes whatever it still
    // finds here.
    state.windowState = nullptr;
    keyboardFocusVisible = state.keyboardFocusVisible;
}

void GUIKeyboardState::ReleaseWindowHandles()
{
    if (windowState)
        windowState->ReleaseScriptingHandles();
}

void CreateGUIState()
{
    s_State = std::make_unique<GUIState>();
}

void DestroyGUIState()
{
    // Set only when the state is destroyed between load and save. The defaulted destructor does
    // not free a raw pointer, so it is done here.
    if (s_State)
        delete s_State->windowState;
    s_State.reset();
}

GUIState* GetGUIStatePointer()
{
    return s_State.get();
}

GUIState& GetGUIState()
{
    return *s_State;
}

SharedGUIState& GetSharedGUIState()
{
    static SharedGUIState s_Shared;
    return s_Shared;
}
