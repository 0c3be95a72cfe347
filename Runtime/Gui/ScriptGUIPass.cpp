/*
 * Runs one behaviour's GUI method for the current event, between opening and closing the clip
 * state and the behaviour's own GUI state. The result is true when the event ends up used, and
 * false when there is no method to call or the call failed.
 */
#include "Gui/GUIManager.h"
#include "Gui/GUIScriptCalls.h"
#include "Scripting/MonoBehaviour.h"
#include "Scripting/ScriptingMethod.h"

bool RunOnGUI(MonoBehaviour& behaviour, BehaviourGUIState& idList, int layoutMode, int skinMode)
{
    MonoObject* instance = behaviour.GetInstance();
    ScriptingMethod* onGUI = behaviour.GetGUIMethod();
    // Leaves before the clip state is opened, so nothing has to be closed on this path.
    if (instance == nullptr || onGUI == nullptr || onGUI->method == nullptr)
        return false;
    GUIState& state = GetGUIState();
    state.clipState.BeginOnGUI(state.GetEvent());
    state.SetBehaviourGUIState(idList);
    const InstanceID id = behaviour.GetInstanceID();
    const GUIPassEnd end = InvokeGUIPass(instance, onGUI->method, skinMode, id, layoutMode, id);
    // The script may have destroyed the GUI along with everything else; the state object itself stays.
    if (end == GUIPassEnd::Normal)
    {
        state.ClearBehaviourGUIState();
        state.clipState.EndOnGUI(state.GetEvent());
    }
    else
    {
        state.clipState.EndOnGUIFromException();
        state.ClearBehaviourGUIState();
        if (end == GUIPassEnd::Failed)
            return false;
    }
    return state.GetEvent().type == InputEventType::Used;
}
