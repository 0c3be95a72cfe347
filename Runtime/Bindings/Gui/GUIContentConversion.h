// The managed values the GUI internal calls take apart: a GUIContent copied into the native record (its texts copied,
// so that nothing refers to memory the collector moves), managed strings as UTF-16, and the native records that
// managed styles, states and offsets keep in their first field. Main thread only.
#pragma once

#include "Gui/GUIContent.h"
#include "Scripting/ScriptingTypes.h"

#include <string>

class GUIStyle;
struct GUIState;
struct GUIStyleState;
struct RectOffset;

// A null content logs "GUIContent is null. Use GUIContent.none." and gives an empty one.
GUIContent ConvertGUIContent(MonoObject* content);
std::u16string ScriptingStringToUtf16(MonoString* string);

// Raise NullReferenceException when the object or its record is missing.
GUIStyle& GetGUIStyleOrRaise(MonoObject* style);
GUIStyleState& GetGUIStyleStateOrRaise(MonoObject* state);
RectOffset& GetRectOffsetOrRaise(MonoObject* offset);
// The global GUI state; raises NullReferenceException before the GUI has started or after it stopped.
GUIState& GetGUIStateOrRaise();
// A style's record from the address managed code passed; raises for a null address.
GUIStyle& GetGUIStyleFromPointer(void* style);
