/*
 * Turns the managed objects that GUI scripts pass in into native values the GUI code can use.
 * Content is copied field by field into a GUIContent, with text as UTF-16 and the image as an
 * instance ID. Styles, style states and offsets are not copied: their native pointer is read from
 * the managed object and returned as a reference. Null content is tolerated with a warning, while
 * a missing native pointer or GUI state raises, so callers need no null test.
 */
#include "Bindings/Gui/GUIContentConversion.h"

#include "Core/Log/Log.h"
#include "Gui/GUIScriptCalls.h"
#include "Gui/GUIState.h"
#include "Gui/GUIStyle.h"
#include "Scripting/InternalCall.h"
#include "Scripting/ScriptingNativePointer.h"
#include "Scripting/ScriptingWrapper.h"

#include <mono/metadata/object.h>

namespace
{
// Finds the field by name at run time. A name the class does not have gives null, the same as a
// field that holds null, so a renamed managed field shows up as missing content and not as an
// error.
MonoObject* GetObjectField(MonoObject* object, const char* name)
{
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(object), name);
    MonoObject* value = nullptr;
    if (field != nullptr)
        mono_field_get_value(object, field, &value);
    return value;
}
} // namespace

std::u16string ScriptingStringToUtf16(MonoString* string)
{
    if (string == nullptr)
        return {};
    // The length counts UTF-16 units, so a character outside the basic plane counts as two.
    // Passing it explicitly keeps embedded zero characters, and the result is a copy that does not
    // depend on the managed string.
    const mono_unichar2* characters = mono_string_chars(string);
    return std::u16string(reinterpret_cast<const char16_t*>(characters),
                          static_cast<std::size_t>(mono_string_length(string)));
}

GUIContent ConvertGUIContent(MonoObject* content)
{
    GUIContent converted;
    if (content == nullptr)
    {
        // The caller gets a default GUIContent, so drawing goes on without text or image from the
        // script.
        LogWarning("GUIContent is null. Use GUIContent.none.");
        return converted;
    }
    converted.text = ScriptingStringToUtf16(reinterpret_cast<MonoString*>(GetObjectField(content, "m_Text")));
    converted.tooltip = ScriptingStringToUtf16(reinterpret_cast<MonoString*>(GetObjectField(content, "m_Tooltip")));
    // Only the ID is kept, so the texture is not resolved during conversion.
    converted.image = PPtr<Texture>(GetInstanceIDFromWrapper(GetObjectField(content, "m_Image")));
    return converted;
}

GUIStyle& GetGUIStyleOrRaise(MonoObject* style)
{
    // The reference points at the native style itself, so changes made through it are seen by the
    // managed object that holds the pointer.
    auto* native = static_cast<GUIStyle*>(GetNativePointerOfField(style, kGUIStylePointerField));
    if (native == nullptr)
        RaiseNullExceptionMessage("%s", "");
    return *native;
}

GUIStyleState& GetGUIStyleStateOrRaise(MonoObject* state)
{
    auto* native = static_cast<GUIStyleState*>(GetNativePointerOfField(state, "nativeState"));
    if (native == nullptr)
        RaiseNullExceptionMessage("%s", "");
    return *native;
}

RectOffset& GetRectOffsetOrRaise(MonoObject* offset)
{
    auto* native = static_cast<RectOffset*>(GetNativePointerOfField(offset, kRectOffsetPointerField));
    if (native == nullptr)
        RaiseNullExceptionMessage("%s", "");
    return *native;
}

// For calls where the script already passes the native pointer. Only null is detected; the cast
// trusts that the pointer really refers to a GUIStyle.
GUIStyle& GetGUIStyleFromPointer(void* style)
{
    if (style == nullptr)
        RaiseNullExceptionMessage("%s", "");
    return *static_cast<GUIStyle*>(style);
}

GUIState& GetGUIStateOrRaise()
{
    // Turns the possibly null state pointer into a reference, which is what lets the GUI calls
    // chain straight onto the result.
    GUIState* state = GetGUIStatePointer();
    if (state == nullptr)
        RaiseNullExceptionMessage("%s", "");
    return *state;
}
