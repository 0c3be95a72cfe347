// Delivers GUI events to the scripts. Scripts whose class has a GUI method are registered while they are enabled.
// Input events arrive from the shell through QueueEvent; once a frame the player loop hands every queued event to
// the scripts (ProcessEvents), and once a rendered frame it runs a repaint (Repaint). For each event the manager runs
// a layout pass over the scripts that use the layout system, orders them by the GUI depth they declare, lets the
// windows take their turn at the right place in that order, stops as soon as a script uses the event, and moves the
// keyboard focus on Tab. Scripts are held by instance ID and walked from a copy, so one destroyed by another's GUI
// code is skipped. One manager, from graphics start-up to shutdown. Main thread only.
#pragma once

#include "Gui/GUIState.h"
#include "Input/InputEvent.h"
#include "Objects/InstanceID.h"

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

class MonoBehaviour;

class GUIManager
{
public:
    GUIManager();
    ~GUIManager();
    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;

    void AddBehaviour(MonoBehaviour& behaviour);
    void RemoveBehaviour(MonoBehaviour& behaviour);

    void QueueEvent(const InputEvent& event);
    void ProcessEvents();
    void Repaint();
    void DoGUIEvent(InputEvent& event, bool isQueuedEvent);

    // Whether the mouse was over a drawn control or a window at the end of the last event.
    bool GetLastMouseUsed() const { return m_LastMouseUsed; }
    void SetDidGUIWindowsEatLastEvent(bool eaten) { m_DidGUIWindowsEatLastEvent = eaten; }
    float GetLastInputTime() const { return m_LastInputTime; }
    const InputEvent& GetLastEvent() const { return m_LastEvent; }
    std::size_t GetQueuedEventCount() const { return m_EventQueue.size(); }
    GUIKeyboardState& GetKeyboardState() { return m_KeyboardState; }

    // The behaviour's control-ID list, made on first request and kept until the behaviour is gone.
    BehaviourGUIState& GetBehaviourGUIState(InstanceID behaviour);

private:
    struct SortedEntry
    {
        int depth = 0;
        InstanceID behaviour = kNoInstanceID;
    };

    // Runs one script's pass; false when it is gone or did not use the event.
    bool RunScript(InstanceID behaviour, int layoutMode);
    void ForgetDestroyedBehaviours();

    std::vector<InstanceID> m_Behaviours;
    std::deque<InputEvent> m_EventQueue;
    bool m_LastMouseUsed = false;
    bool m_DidGUIWindowsEatLastEvent = false;
    std::vector<SortedEntry> m_SortedBehaviours;
    float m_LastInputTime = 0.0f;
    InputEvent m_LastEvent;
    GUIKeyboardState m_KeyboardState;
    std::unordered_map<InstanceID, std::unique_ptr<BehaviourGUIState>> m_BehaviourStates;
};

void CreateGUIManager();
void DestroyGUIManager();
// Null before creation and after destruction.
GUIManager* GetGUIManager();

// One script's GUI pass for the current event: the clip stack and the script's control-ID list around the managed
// begin, OnGUI and end. True when the event is used afterwards.
bool RunOnGUI(MonoBehaviour& behaviour, BehaviourGUIState& idList, int layoutMode, int skinMode);
