// The internal calls of VeltoEngine.GUI, all on the global GUI state.
#include "Bindings/Gui/GUIContentConversion.h"
#include "Bindings/InternalCallTable.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Textures/Texture2D.h"
#include "Gui/GUIClipTexture.h"
#include "Gui/GUIControls.h"
#include "Gui/GUIState.h"
#include "Gui/GUIStyle.h"
#include "Gui/GUIWindows.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"

namespace
{
// Looks the state up afresh on each call and raises if there is none, so the functions below can
// use the reference without a null test. Do not store the reference in a static: a later call may
// find another state.
GUIState& State()
{
    return GetGUIStateOrRaise();
}

// Colours cross the boundary by address: the getter fills the caller's ColorRGBAf and the setter
// copies from it. The pointer must be valid in both directions, and the same holds for the
// background and content colours.
void GUI_INTERNAL_get_color(ColorRGBAf* value)
{
    *value = State().color;
}

void GUI_INTERNAL_set_color(const ColorRGBAf* value)
{
    State().color = *value;
}

void GUI_INTERNAL_get_backgroundColor(ColorRGBAf* value)
{
    *value = State().backgroundColor;
}

// Changes only the background colour; color and contentColor are separate fields, so setting one
// leaves the other two alone.
void GUI_INTERNAL_set_backgroundColor(const ColorRGBAf* value)
{
    State().backgroundColor = *value;
}

void GUI_INTERNAL_get_contentColor(ColorRGBAf* value)
{
    *value = State().contentColor;
}

void GUI_INTERNAL_set_contentColor(const ColorRGBAf* value)
{
    State().contentColor = *value;
}

bool GUI_get_changed()
{
    return State().changed;
}

// A script can write the flag as well as read it, so it can clear it before a group of controls
// and test it afterwards.
void GUI_set_changed(bool changed)
{
    State().changed = changed;
}

bool GUI_get_enabled()
{
    return State().enabled;
}

void GUI_set_enabled(bool enabled)
{
    State().enabled = enabled;
}

// Keeps "no text" apart from "empty text": an empty optional becomes a null string in the script,
// while an optional holding an empty string becomes a managed string of length zero.
MonoString* ToManaged(const std::optional<std::u16string>& text)
{
    return text ? ScriptingStringFromUtf16(*text) : nullptr;
}

MonoString* GUI_Internal_GetTooltip()
{
    // Leaves the choice of tooltip to the state, whereas Internal_GetMouseTooltip reads the mouse
    // tooltip field alone.
    return ToManaged(State().GetTooltip());
}

void GUI_Internal_SetTooltip(MonoString* text)
{
    // Converted once and given to both the mouse and the keyboard tooltip, so the two agree after
    // this call. A null string converts to an empty one, so the setters receive empty text and not
    // a missing value.
    const std::u16string converted = ScriptingStringToUtf16(text);
    State().SetMouseTooltip(converted);
    State().SetKeyboardTooltip(converted);
}

MonoString* GUI_Internal_GetMouseTooltip()
{
    return ToManaged(State().mouseTooltip);
}

int GUI_get_depth()
{
    return State().depth;
}

void GUI_set_depth(int depth)
{
    State().depth = depth;
}

// The shape shared by the control calls: the rectangle is read through a pointer, the managed
// content is converted anew on each call, and the style is already a native pointer. Null content
// logs a warning and draws as empty content, but a null style raises.
void GUI_INTERNAL_CALL_DoLabel(const Rectf* position, MonoObject* content, void* style)
{
    DoLabel(State(), *position, ConvertGUIContent(content), GetGUIStyleFromPointer(style));
}

bool GUI_INTERNAL_CALL_DoButton(const Rectf* position, MonoObject* content, void* style)
{
    // The result of DoButton goes straight back to the script; nothing about the press is kept
    // here.
    return DoButton(State(), *position, ConvertGUIContent(content), GetGUIStyleFromPointer(style));
}

bool GUI_INTERNAL_CALL_DoToggle(const Rectf* position, int id, bool value, MonoObject* content, void* style)
{
    // The arguments change order on the way: the script passes the id before the value, but
    // DoToggle takes the id last. The returned bool is the toggle's value as DoToggle gives it,
    // and the script has to store it.
    return DoToggle(State(), *position, value, ConvertGUIContent(content), GetGUIStyleFromPointer(style), id);
}

void GUI_InitializeGUIClipTexture()
{
    InitializeGUIClipTexture();
}

MonoObject* GUI_get_blendMaterial()
{
    return ObjectToScriptingWrapper(GetGUIBlendMaterial());
}

MonoObject* GUI_get_blitMaterial()
{
    return ObjectToScriptingWrapper(GetGUIBlitMaterial());
}

void GUI_SetNextControlName(MonoString* name)
{
    // Control names travel as std::string, unlike tooltips and content, which stay UTF-16.
    // FocusControl converts in the same way, so a name set here and a name looked up there are
    // compared in the same form.
    State().SetNextControlName(ScriptingStringToStdString(name));
}

MonoString* GUI_GetNameOfFocusedControl()
{
    return ScriptingStringNew(State().GetNameOfFocusedControl());
}

void GUI_FocusControl(MonoString* name)
{
    State().FocusControl(ScriptingStringToStdString(name));
}

// A constant that does not depend on the GUI state, so it can be read even when State would raise.
bool GUI_get_usePageScrollbars()
{
    return true;
}

// Does nothing on purpose of the caller's request, but its table entry still gives the script's
// call something to bind to.
void GUI_InternalRepaintEditorWindow() {}

// Common path of the plain and modal window calls, which differ only in the last two flags.
// Function, style and skin are passed on as managed objects; only the title is converted here.
Rectf DeclareWindow(int id, const Rectf* clientRect, MonoObject* function, MonoObject* title, MonoObject* style,
                    MonoObject* skin, bool forceRect, bool isModal)
{
    // Needs a name because the description below holds a pointer to it. The local lives until
    // DoWindow has returned, so that pointer must not be kept beyond the call.
    const GUIContent converted = ConvertGUIContent(title);
    // Designated initialisers must follow the order in which the struct declares its fields, so a
    // new field has to be added at its matching place.
    return DoWindow(State(), {.id = id,
                              .clientRect = *clientRect,
                              .function = function,
                              .title = &converted,
                              .style = style,
                              .skin = skin,
                              .forceRect = forceRect,
                              .isModal = isModal});
}

Rectf GUI_INTERNAL_CALL_DoWindow(int id, const Rectf* clientRect, MonoObject* function, MonoObject* title,
                                 MonoObject* style, MonoObject* skin, bool forceRect)
{
    // The script chooses forceRect here, and the window is never modal. The returned rectangle
    // comes from DoWindow and may be used by the script as the window's position for its next
    // call.
    return DeclareWindow(id, clientRect, function, title, style, skin, forceRect, false);
}

Rectf GUI_INTERNAL_CALL_DoModalWindow(int id, const Rectf* clientRect, MonoObject* function, MonoObject* title,
                                      MonoObject* style, MonoObject* skin)
{
    // A modal window always forces its rectangle, which is why the script has no forceRect
    // argument for it.
    return DeclareWindow(id, clientRect, function, title, style, skin, true, true);
}

void GUI_INTERNAL_CALL_DragWindow(const Rectf* position)
{
    // The rectangle is passed on by value, so nothing is written back to the caller's copy.
    DragWindow(State(), *position);
}

void GUI_BringWindowToFront(int id)
{
    // Windows are named by the id the script gave to DoWindow; this and the next two calls need no
    // window object.
    BringWindowToFront(State(), id);
}

void GUI_BringWindowToBack(int id)
{
    BringWindowToBack(State(), id);
}

void GUI_FocusWindow(int id)
{
    FocusWindow(State(), id);
}

void GUI_UnfocusWindow()
{
    // Uses -1 as the id for no window. A script calling FocusWindow(-1) takes the same path, so -1
    // should not be used as the id of a real window.
    FocusWindow(State(), -1);
}

void GUI_Internal_BeginWindows()
{
    // Opens the window pass that Internal_EndWindows closes. The flags are fixed on both sides, so
    // a script cannot vary them.
    BeginWindows(State(), false, true);
}

void GUI_Internal_EndWindows()
{
    EndWindows(State(), true);
}

// Entries beginning with get_ or set_ follow the names C# gives to property accessors. The others
// must match the managed method name exactly, including the INTERNAL_ prefixes.
const InternalCallTable kGUICalls("VeltoEngine.GUI",
                                  {
                                      INTERNAL_CALL("INTERNAL_get_color", GUI_INTERNAL_get_color),
                                      INTERNAL_CALL("INTERNAL_set_color", GUI_INTERNAL_set_color),
                                      INTERNAL_CALL("INTERNAL_get_backgroundColor", GUI_INTERNAL_get_backgroundColor),
                                      INTERNAL_CALL("INTERNAL_set_backgroundColor", GUI_INTERNAL_set_backgroundColor),
                                      INTERNAL_CALL("INTERNAL_get_contentColor", GUI_INTERNAL_get_contentColor),
                                      INTERNAL_CALL("INTERNAL_set_contentColor", GUI_INTERNAL_set_contentColor),
                                      INTERNAL_CALL("get_changed", GUI_get_changed),
                                      INTERNAL_CALL("set_changed", GUI_set_changed),
                                      INTERNAL_CALL("get_enabled", GUI_get_enabled),
                                      INTERNAL_CALL("set_enabled", GUI_set_enabled),
                                      INTERNAL_CALL("Internal_GetTooltip", GUI_Internal_GetTooltip),
                                      INTERNAL_CALL("Internal_SetTooltip", GUI_Internal_SetTooltip),
                                      INTERNAL_CALL("Internal_GetMouseTooltip", GUI_Internal_GetMouseTooltip),
                                      INTERNAL_CALL("get_depth", GUI_get_depth),
                                      INTERNAL_CALL("set_depth", GUI_set_depth),
                                      INTERNAL_CALL("INTERNAL_CALL_DoLabel", GUI_INTERNAL_CALL_DoLabel),
                                      INTERNAL_CALL("INTERNAL_CALL_DoButton", GUI_INTERNAL_CALL_DoButton),
                                      INTERNAL_CALL("INTERNAL_CALL_DoToggle", GUI_INTERNAL_CALL_DoToggle),
                                      INTERNAL_CALL("InitializeGUIClipTexture", GUI_InitializeGUIClipTexture),
                                      INTERNAL_CALL("get_blendMaterial", GUI_get_blendMaterial),
                                      INTERNAL_CALL("get_blitMaterial", GUI_get_blitMaterial),
                                      INTERNAL_CALL("SetNextControlName", GUI_SetNextControlName),
                                      INTERNAL_CALL("GetNameOfFocusedControl", GUI_GetNameOfFocusedControl),
                                      INTERNAL_CALL("FocusControl", GUI_FocusControl),
                                      INTERNAL_CALL("get_usePageScrollbars", GUI_get_usePageScrollbars),
                                      INTERNAL_CALL("InternalRepaintEditorWindow", GUI_InternalRepaintEditorWindow),
                                      INTERNAL_CALL("INTERNAL_CALL_DoWindow", GUI_INTERNAL_CALL_DoWindow),
                                      INTERNAL_CALL("INTERNAL_CALL_DoModalWindow", GUI_INTERNAL_CALL_DoModalWindow),
                                      INTERNAL_CALL("INTERNAL_CALL_DragWindow", GUI_INTERNAL_CALL_DragWindow),
                                      INTERNAL_CALL("BringWindowToFront", GUI_BringWindowToFront),
                                      INTERNAL_CALL("BringWindowToBack", GUI_BringWindowToBack),
                                      INTERNAL_CALL("FocusWindow", GUI_FocusWindow),
                                      INTERNAL_CALL("UnfocusWindow", GUI_UnfocusWindow),
                                      INTERNAL_CALL("Internal_BeginWindows", GUI_Internal_BeginWindows),
                                      INTERNAL_CALL("Internal_EndWindows", GUI_Internal_EndWindows),
                                  });
} // namespace
