/*
 * Queues input events and runs them, or a repaint built from the last event, through the scripts'
 * GUI code. DoGUIEvent does the work: it lends the kept keyboard state to the global GUI state,
 * runs the scripts without layout, then a layout pass that also collects depths, then the real
 * pass in depth order, and takes the keyboard state back. Queued events go from the lowest depth
 * up and stop once used; a repaint goes from the highest depth down. CreateGUIManager has to come
 * first, because DoGUIEvent uses the global state unchecked.
 */
#include "Gui/GUIManager.h"

#include "Gui/GUIScriptCalls.h"
#include "Gui/GUIStyle.h"
#include "Gui/GUIWindows.h"
#include "Input/InputManager.h"
#include "Objects/Managers/TimeManager.h"
#include "Objects/ObjectRegistry.h"
#include "Scripting/MonoBehaviour.h"
#include "Scripting/ScriptingMethod.h"
#include "Scripting/UserAuthorizationManager.h"

#include <algorithm>

namespace
{
std::unique_ptr<GUIManager> s_Manager;

constexpr std::uint16_t kTab = 9;
constexpr std::uint16_t kBackTab = 25;
constexpr int kNoLayout = 0;
constexpr int kLayout = 1;
constexpr int kDefaultSkin = 0;

MonoBehaviour* FindBehaviour(InstanceID id)
{
    return ObjectCast<MonoBehaviour>(FindObjectInMemory(id));
}

void AddHook(MonoBehaviour& behaviour)
{
    if (s_Manager)
        s_Manager->AddBehaviour(behaviour);
}

void RemoveHook(MonoBehaviour& behaviour)
{
    if (s_Manager)
        s_Manager->RemoveBehaviour(behaviour);
}
} // namespace

GUIManager::GUIManager() = default;
GUIManager::~GUIManager() = default;

void GUIManager::AddBehaviour(MonoBehaviour& behaviour)
{
    // Removing first keeps an ID from being listed twice; adding a registered script again moves
    // it to the end of the order.
    RemoveBehaviour(behaviour);
    m_Behaviours.push_back(behaviour.GetInstanceID());
}

void GUIManager::RemoveBehaviour(MonoBehaviour& behaviour)
{
    std::erase(m_Behaviours, behaviour.GetInstanceID());
}

BehaviourGUIState& GUIManager::GetBehaviourGUIState(InstanceID behaviour)
{
    // The map holds pointers, so a list keeps its address when the map grows. The Tab step in
    // DoGUIEvent relies on this while it collects list addresses.
    std::unique_ptr<BehaviourGUIState>& state = m_BehaviourStates[behaviour];
    if (!state)
        state = std::make_unique<BehaviourGUIState>();
    return *state;
}

void GUIManager::ForgetDestroyedBehaviours()
{
    std::erase_if(m_BehaviourStates, [](const auto& entry) { return FindBehaviour(entry.first) == nullptr; });
}

void GUIManager::QueueEvent(const InputEvent& event)
{
    // Moves are not queued; they only update the event that the next Repaint copies.
    if (event.type == InputEventType::MouseMove)
    {
        m_LastEvent = event;
        return;
    }
    if (event.type == InputEventType::Ignore)
        return;
    if (event.type == InputEventType::MouseDown || event.type == InputEventType::MouseUp ||
        event.type == InputEventType::KeyDown)
    {
        if (const TimeManager* time = GetTimeManager())
            m_LastInputTime = static_cast<float>(time->GetRealtime());
    }
    m_LastEvent = event;
    m_EventQueue.push_back(event);
}

void GUIManager::ProcessEvents()
{
    ForgetDestroyedBehaviours();
    while (!m_EventQueue.empty())
    {
        // Copied and popped before delivery, so GUI code that queues another event cannot disturb
        // this one; the loop then delivers the new one too.
        InputEvent event = m_EventQueue.front();
        m_EventQueue.pop_front();
        DoGUIEvent(event, true);
    }
}

void GUIManager::Repaint()
{
    if (InputManager* input = GetInputManager())
        input->SetTextFieldInput(false);
    InputEvent event = m_LastEvent;
    event.type = InputEventType::Repaint;
    DoGUIEvent(event, false);
}

bool GUIManager::RunScript(InstanceID id, int layoutMode)
{
    MonoBehaviour* behaviour = FindBehaviour(id);
    if (behaviour == nullptr)
        return false;
    return RunOnGUI(*behaviour, GetBehaviourGUIState(id), layoutMode, kDefaultSkin);
}

void GUIManager::DoGUIEvent(InputEvent& source, bool isQueuedEvent)
{
    GUIState& state = GetGUIState();
    state.SetEvent(source);
    InputEvent& event = state.GetEvent();
    // While the user is asked for a permission, its dialog alone hears the events.
    const MonoBehaviour* dialog = GetUserAuthorizationManager().Update();
    if (m_Behaviours.empty() && dialog == nullptr)
    {
        m_LastMouseUsed = false;
        return;
    }
    // From here the GUI state holds the window list. Each path must reach SaveFromGUIState below,
    // or the next load would overwrite the only pointer to it.
    m_KeyboardState.LoadIntoGUIState(state);
    const InputEventType savedType = event.type;
    int tabDirection = 0;
    // Setting bit 16 maps both codes to one value: 9 | 16 is 25 and 25 | 16 is 25. The direction
    // comes from Shift alone.
    if (event.type == InputEventType::KeyDown && (event.character | 16) == kBackTab)
        tabDirection = (event.modifiers & InputEventModifier::Shift) != 0 ? -1 : 1;
    static_assert((kTab | 16) == kBackTab);

    // Scripts without the layout system see the real event first, in registration order, until one uses it.
    const std::vector<InstanceID> registered =
        dialog != nullptr ? std::vector<InstanceID>{dialog->GetInstanceID()} : m_Behaviours;
    std::vector<InstanceID> layoutScripts;
    layoutScripts.reserve(registered.size());
    bool used = false;
    for (const InstanceID id : registered)
    {
        // One that an earlier pass switched off has left the list and hears no more of this event.
        const MonoBehaviour* behaviour = FindBehaviour(id);
        if (behaviour == nullptr || (dialog == nullptr && std::ranges::find(m_Behaviours, id) == m_Behaviours.end()))
            continue;
        if (behaviour->GetUseGUILayout())
            layoutScripts.push_back(id);
        else if (!used)
            used = RunScript(id, kNoLayout);
    }

    const bool modal = HasModalWindow(state);
    const bool ignoreModal = !modal;
    // Cleared even without layout scripts, so the steps below see a count of zero and not the
    // entries of the last event.
    m_SortedBehaviours.clear();
    if (!layoutScripts.empty())
    {
        InputEvent& current = state.GetEvent();
        current.type = InputEventType::Layout;
        BeginWindows(state, true, ignoreModal);
        for (const InstanceID id : layoutScripts)
        {
            RunScript(id, kLayout);
            // Read right after the run, because the start of the next pass sets the depth back to
            // 1.
            m_SortedBehaviours.push_back({state.depth, id});
        }
        state.clipState.BeginOnGUI(state.GetEvent());
        EndWindows(state, ignoreModal);
        state.clipState.EndOnGUI(state.GetEvent());
        // Lowest depth first, ties in registration order: A, B, C with depths 1, 0, 1 become B, A,
        // C. An event is offered in that order; a repaint walks it backwards, so B is drawn last.
        std::stable_sort(m_SortedBehaviours.begin(), m_SortedBehaviours.end(),
                         [](const SortedEntry& a, const SortedEntry& b) { return a.depth < b.depth; });
        state.GetEvent().type = savedType;
    }

    const std::size_t count = m_SortedBehaviours.size();
    if (isQueuedEvent)
    {
        state.mouseUsed = m_LastMouseUsed;
        bool windowsHadTurn = false;
        for (std::size_t index = 0; index < count && !used; ++index)
        {
            const SortedEntry& entry = m_SortedBehaviours[index];
            const bool isLast = index + 1 == count;
            // The windows get one turn, around the first script of depth 1 or more, or around the
            // last script if there is none; a modal window moves the turn to the first script.
            // With depths -1, 0, 1, 2 it falls at the third, so an earlier script that uses the
            // event keeps it from the windows.
            const bool windowsNow = !windowsHadTurn && (modal || isLast || entry.depth >= 1);
            if (windowsNow)
            {
                windowsHadTurn = true;
                BeginWindows(state, true, ignoreModal);
            }
            used = RunScript(entry.behaviour, kLayout);
            if (windowsNow)
                EndWindows(state, ignoreModal);
        }
        if (savedType == InputEventType::MouseDown && !used)
            state.keyboardControl = 0;
        if (savedType == InputEventType::MouseDown || savedType == InputEventType::MouseUp)
            state.mouseUsed = state.mouseUsed || used;
    }
    else
    {
        // Starts from false so that the controls drawn below set it afresh; queued events begin
        // with the value a repaint leaves.
        state.mouseUsed = false;
        m_LastMouseUsed = false;
        BeginWindows(state, true, ignoreModal);
        bool windowsPainted = false;
        for (std::size_t position = count; position-- > 0;)
        {
            RunScript(m_SortedBehaviours[position].behaviour, kLayout);
            // The windows go over the scripts of depth 1 and more and under those of depth 0 and less.
            const bool isFront = position == 0;
            // With sorted depths 0, 1, 2 the scripts of depth 2 and 1 run, then the next entry has
            // depth 0, so the windows are painted before it.
            if (!windowsPainted && (isFront || m_SortedBehaviours[position - 1].depth <= 0))
            {
                windowsPainted = true;
                state.clipState.BeginOnGUI(state.GetEvent());
                EndWindows(state, ignoreModal);
                state.clipState.EndOnGUI(state.GetEvent());
            }
        }
        if (modal)
        {
            state.clipState.BeginOnGUI(state.GetEvent());
            RepaintModalWindow(state);
            state.clipState.EndOnGUI(state.GetEvent());
        }
    }

    if (tabDirection != 0 && !used && count != 0)
    {
        std::vector<BehaviourGUIState*> lists;
        // A focused window keeps Tab among its own controls; otherwise Tab goes through the layout
        // scripts in depth order.
        if (GUIWindow* focused = GetFocusedWindow(state))
        {
            lists.push_back(&focused->guiState);
        }
        else
        {
            for (const SortedEntry& entry : m_SortedBehaviours)
                lists.push_back(&GetBehaviourGUIState(entry.behaviour));
        }
        state.CycleKeyboardControl(lists, tabDirection == 1);
    }
    // Saving comes first because ReleaseWindowHandles works on the window list that the save has
    // just taken back.
    m_KeyboardState.SaveFromGUIState(state);
    m_KeyboardState.ReleaseWindowHandles();
    m_LastMouseUsed = state.mouseUsed;
}

void CreateGUIManager()
{
    s_Manager = std::make_unique<GUIManager>();
    CreateGUIState();
    GUIStyle::SetDefaultFont(nullptr);
    SetGUIBehaviourHooks({.add = AddHook, .remove = RemoveHook});
}

void DestroyGUIManager()
{
    // The hooks go first, so no script can register while the state and the manager are being torn
    // down.
    SetGUIBehaviourHooks({});
    DestroyGUIState();
    s_Manager.reset();
}

GUIManager* GetGUIManager()
{
    return s_Manager.get();
}
