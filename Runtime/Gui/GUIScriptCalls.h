// The managed methods of the GUI that native code calls by name: the frame of a script's GUI pass and the call of a
// window's function. A managed exception never unwinds through here: it is handed to the managed end-from-exception
// step, which answers whether it was the GUI's own request to leave the pass, and otherwise logged. Main thread.
#pragma once

#include "Scripting/ScriptingTypes.h"

#include <cstdint>

// The field of a managed GUIStyle that holds its native record.
inline constexpr const char* kGUIStylePointerField = "nativeStyle";
// The field of a managed RectOffset that holds its native record.
inline constexpr const char* kRectOffsetPointerField = "nativeOffset";

struct GUIWindowCall
{
    MonoObject* function = nullptr;
    std::int32_t id = 0;
    MonoObject* skin = nullptr;
    bool forceRect = false;
    float width = 0.0f;
    float height = 0.0f;
    MonoObject* style = nullptr;
};

// GUIUtility.BeginGUI, the behaviour's OnGUI, then GUIUtility.EndGUI; or GUIUtility.EndGUIFromException. False when
// OnGUI threw anything but the exit request, which is then logged with `contextInstanceID`.
enum class GUIPassEnd
{
    Normal,
    Exited,
    Failed,
};
GUIPassEnd InvokeGUIPass(MonoObject* instance, MonoMethod* onGUI, int skinMode, int instanceID, int layoutMode,
                         int contextInstanceID);
// GUI.CallWindowDelegate; an exception other than the exit request is logged.
void CallWindowDelegate(const GUIWindowCall& call);
