// The internal calls of VeltoEngine.GUIUtility, VeltoEngine.GUIClip, VeltoEngine.GUILayoutUtility and
// VeltoEngine.GUISettings.
#include "Assets/Resources/ResourceManager.h"
#include "Bindings/Gui/GUIContentConversion.h"
#include "Bindings/InternalCallTable.h"
#include "Gui/GUIManager.h"
#include "Gui/GUIState.h"
#include "Gui/GUIWindows.h"
#include "Input/InputManager.h"
#include "Objects/ObjectRegistry.h"
#include "Platform/DeviceInfo.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"

#include <array>

namespace
{
constexpr float kCursorFlashSpeed = 2.0f;
constexpr const char* kGameSkinName = "GameSkin/GameSkin.guiskin";

GUIState& State()
{
    return GetGUIStateOrRaise();
}

int GUIUtility_GetControlID(int hint, int focusType)
{
    return State().GetControlID(hint, focusType);
}

int GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2(int hint, int focusType, const Rectf* rect)
{
    return State().GetControlIDWithRect(hint, focusType, *rect);
}

int GUIUtility_GetPermanentControlID()
{
    return GetSharedGUIState().nextControlID++;
}

int GUIUtility_Internal_GetHotControl()
{
    return GetSharedGUIState().hotControl;
}

void GUIUtility_Internal_SetHotControl(int id)
{
    GetSharedGUIState().hotControl = id;
}

int GUIUtility_get_keyboardControl()
{
    return State().keyboardControl;
}

void GUIUtility_set_keyboardControl(int id)
{
    State().keyboardControl = id;
}

void GUIUtility_UpdateUndoName() {}

void GUIUtility_SetDidGUIWindowsEatLastEvent(bool eaten)
{
    if (GUIManager* manager = GetGUIManager())
        manager->SetDidGUIWindowsEatLastEvent(eaten);
}

MonoString* GUIUtility_get_systemCopyBuffer()
{
    return ScriptingStringNew(GetCopyBuffer());
}

void GUIUtility_set_systemCopyBuffer(MonoString* text)
{
    SetCopyBuffer(ScriptingStringToStdString(text));
}

// Only skin 0, the game skin, exists; the table has room for three.
MonoObject* GUIUtility_Internal_LoadSkin(int skinMode, MonoObject*)
{
    static std::array<InstanceID, 3> s_Skins{};
    if (skinMode < 0 || skinMode >= static_cast<int>(s_Skins.size()))
        return nullptr;
    if (FindObjectInMemory(s_Skins[0]) == nullptr)
    {
        Object* skin = ResourceManager::GetBuiltinResource(ClassID::MonoBehaviour, kGameSkinName);
        s_Skins[0] = skin != nullptr ? skin->GetInstanceID() : kNoInstanceID;
    }
    return InstanceIDToScriptingWrapper(s_Skins[static_cast<std::size_t>(skinMode)]);
}

void GUIUtility_Internal_ExitGUI() {}

int GUIUtility_Internal_GetGUIDepth()
{
    return State().guiDepth;
}

bool GUIUtility_get_mouseUsed()
{
    return State().mouseUsed;
}

void GUIUtility_set_mouseUsed(bool used)
{
    State().mouseUsed = used;
}

bool GUIUtility_get_hasModalWindow()
{
    return HasModalWindow(State());
}

bool GUIUtility_get_textFieldInput()
{
    const InputManager* input = GetInputManager();
    return input != nullptr && input->GetTextFieldInput();
}

void GUIUtility_set_textFieldInput(bool hasInput)
{
    if (InputManager* input = GetInputManager())
        input->SetTextFieldInput(hasInput);
}

const InternalCallTable kGUIUtilityCalls(
    "VeltoEngine.GUIUtility",
    {
        INTERNAL_CALL("GetControlID", GUIUtility_GetControlID),
        INTERNAL_CALL("INTERNAL_CALL_Internal_GetNextControlID2", GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2),
        INTERNAL_CALL("GetPermanentControlID", GUIUtility_GetPermanentControlID),
        INTERNAL_CALL("Internal_GetHotControl", GUIUtility_Internal_GetHotControl),
        INTERNAL_CALL("Internal_SetHotControl", GUIUtility_Internal_SetHotControl),
        INTERNAL_CALL("get_keyboardControl", GUIUtility_get_keyboardControl),
        INTERNAL_CALL("set_keyboardControl", GUIUtility_set_keyboardControl),
        INTERNAL_CALL("UpdateUndoName", GUIUtility_UpdateUndoName),
        INTERNAL_CALL("SetDidGUIWindowsEatLastEvent", GUIUtility_SetDidGUIWindowsEatLastEvent),
        INTERNAL_CALL("get_systemCopyBuffer", GUIUtility_get_systemCopyBuffer),
        INTERNAL_CALL("set_systemCopyBuffer", GUIUtility_set_systemCopyBuffer),
        INTERNAL_CALL("Internal_LoadSkin", GUIUtility_Internal_LoadSkin),
        INTERNAL_CALL("Internal_ExitGUI", GUIUtility_Internal_ExitGUI),
        INTERNAL_CALL("Internal_GetGUIDepth", GUIUtility_Internal_GetGUIDepth),
        INTERNAL_CALL("get_mouseUsed", GUIUtility_get_mouseUsed),
        INTERNAL_CALL("set_mouseUsed", GUIUtility_set_mouseUsed),
        INTERNAL_CALL("get_hasModalWindow", GUIUtility_get_hasModalWindow),
        INTERNAL_CALL("get_textFieldInput", GUIUtility_get_textFieldInput),
        INTERNAL_CALL("set_textFieldInput", GUIUtility_set_textFieldInput),
    });

void GUIClip_INTERNAL_CALL_Push(const Rectf* screenRect, const Vector2f* scrollOffset, const Vector2f* renderOffset,
                                bool resetOffset)
{
    GUIState& state = State();
    state.clipState.Push(state.GetEvent(), *screenRect, *scrollOffset, *renderOffset, resetOffset);
}

void GUIClip_Pop()
{
    GUIState& state = State();
    state.clipState.Pop(state.GetEvent());
}

void GUIClip_INTERNAL_CALL_Unclip_Vector2(Vector2f* point)
{
    *point = State().clipState.Unclip(*point);
}

void GUIClip_INTERNAL_CALL_Unclip_Rect(Rectf* rect)
{
    *rect = State().clipState.UnclipRect(*rect);
}

void GUIClip_INTERNAL_CALL_Clip_Vector2(Vector2f* point)
{
    *point = State().clipState.Clip(*point);
}

Matrix4x4f GUIClip_GetMatrix()
{
    return State().clipState.GetMatrix();
}

void GUIClip_INTERNAL_CALL_SetMatrix(const Matrix4x4f* matrix)
{
    GUIState& state = State();
    state.clipState.SetMatrix(state.GetEvent(), *matrix);
}

const InternalCallTable kGUIClipCalls(
    "VeltoEngine.GUIClip", {
                               INTERNAL_CALL("INTERNAL_CALL_Push", GUIClip_INTERNAL_CALL_Push),
                               INTERNAL_CALL("Pop", GUIClip_Pop),
                               INTERNAL_CALL("INTERNAL_CALL_Unclip_Vector2", GUIClip_INTERNAL_CALL_Unclip_Vector2),
                               INTERNAL_CALL("INTERNAL_CALL_Unclip_Rect", GUIClip_INTERNAL_CALL_Unclip_Rect),
                               INTERNAL_CALL("INTERNAL_CALL_Clip_Vector2", GUIClip_INTERNAL_CALL_Clip_Vector2),
                               INTERNAL_CALL("GetMatrix", GUIClip_GetMatrix),
                               INTERNAL_CALL("INTERNAL_CALL_SetMatrix", GUIClip_INTERNAL_CALL_SetMatrix),
                           });

Rectf GUILayoutUtility_Internal_GetWindowRect(int id)
{
    return GetWindowRect(State(), id);
}

void GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow(int id, const Rectf* rect)
{
    MoveWindow(State(), id, *rect);
}

const InternalCallTable kGUILayoutUtilityCalls(
    "VeltoEngine.GUILayoutUtility",
    {
        INTERNAL_CALL("Internal_GetWindowRect", GUILayoutUtility_Internal_GetWindowRect),
        INTERNAL_CALL("INTERNAL_CALL_Internal_MoveWindow", GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow),
    });

float GUISettings_Internal_GetCursorFlashSpeed()
{
    return kCursorFlashSpeed;
}

const InternalCallTable kGUISettingsCalls("VeltoEngine.GUISettings",
                                          {
                                              INTERNAL_CALL("Internal_GetCursorFlashSpeed",
                                                            GUISettings_Internal_GetCursorFlashSpeed),
                                          });
} // namespace
