// The internal calls of VeltoEngine.Event, whose object keeps the address of its native record in the pointer field
// m_Ptr, found by name. A record made by Init or InitCopy belongs to the managed event and is freed after its Cleanup,
// which the finaliser calls on the runtime's own thread, by the main thread (Scripting/FinalizerRelease.h); one
// handed over by InitPtr belongs to whoever made it, and Cleanup only lets go of it.
#include "Bindings/InternalCallTable.h"
#include "Core/Threads/Mutex.h"
#include "Gui/GUIEventFilters.h"
#include "Gui/GUIState.h"
#include "Input/InputEvent.h"
#include "Scripting/FinalizerRelease.h"
#include "Scripting/ScriptingStrings.h"

#include <mono/metadata/object.h>

#include <unordered_set>

namespace
{
// The records that managed events own. Finalisers run on another thread.
Mutex s_OwnedMutex;
std::unordered_set<InputEvent*> s_OwnedEvents;

MonoClassField* GetPointerField(MonoObject* self)
{
    static MonoClassField* const s_Field = mono_class_get_field_from_name(mono_object_get_class(self), "m_Ptr");
    return s_Field;
}

InputEvent* GetPointer(MonoObject* self)
{
    void* pointer = nullptr;
    mono_field_get_value(self, GetPointerField(self), &pointer);
    return static_cast<InputEvent*>(pointer);
}

void SetPointer(MonoObject* self, InputEvent* event)
{
    void* pointer = event;
    mono_field_set_value(self, GetPointerField(self), &pointer);
}

InputEvent& GetEventOrRaise(MonoObject* self)
{
    InputEvent* event = self != nullptr ? GetPointer(self) : nullptr;
    if (event == nullptr)
        RaiseNullException();
    return *event;
}

void Adopt(MonoObject* self, InputEvent* event)
{
    {
        const ScopedLock lock(s_OwnedMutex);
        s_OwnedEvents.insert(event);
    }
    SetPointer(self, event);
}

void Event_Init(MonoObject* self)
{
    if (self == nullptr)
        RaiseNullException();
    Adopt(self, new InputEvent());
}

void Event_Cleanup(MonoObject* self)
{
    InputEvent* event = self != nullptr ? GetPointer(self) : nullptr;
    if (event == nullptr)
        return;
    SetPointer(self, nullptr);
    bool isOwned = false;
    {
        const ScopedLock lock(s_OwnedMutex);
        isOwned = s_OwnedEvents.erase(event) == 1;
    }
    if (isOwned)
        DeleteAfterFinalizer(event);
}

void Event_InitCopy(MonoObject* self, MonoObject* other)
{
    if (self == nullptr)
        RaiseNullException();
    const InputEvent& source = GetEventOrRaise(other);
    Adopt(self, new InputEvent(source));
}

void Event_InitPtr(MonoObject* self, void* pointer)
{
    if (self != nullptr)
        SetPointer(self, static_cast<InputEvent*>(pointer));
}

int Event_get_rawType(MonoObject* self)
{
    return static_cast<int>(GetEventOrRaise(self).type);
}

// Through the GUI's filters while the GUI exists; the stored type otherwise.
int Event_get_type(MonoObject* self)
{
    const InputEvent& event = GetEventOrRaise(self);
    const GUIState* state = GetGUIStatePointer();
    return static_cast<int>(state != nullptr ? GetEventType(*state, event) : event.type);
}

int Event_GetTypeForControl(MonoObject* self, int controlID)
{
    const InputEvent& event = GetEventOrRaise(self);
    const GUIState* state = GetGUIStatePointer();
    return static_cast<int>(state != nullptr ? GetEventTypeForControl(*state, event, controlID) : event.type);
}

// The GUI state's current event becomes the record of the managed event made current.
void Event_Internal_SetNativeEvent(void* pointer)
{
    if (GUIState* state = GetGUIStatePointer())
        state->SetNativeEvent(static_cast<InputEvent*>(pointer));
}

void Event_set_type(MonoObject* self, int type)
{
    GetEventOrRaise(self).type = static_cast<InputEventType>(type);
}

void Event_INTERNAL_CALL_Internal_SetMousePosition(MonoObject* self, const Vector2f* position)
{
    InputEvent& event = GetEventOrRaise(self);
    if (position == nullptr)
        RaiseNullException();
    event.mousePosition = *position;
}

void Event_Internal_GetMousePosition(MonoObject* self, Vector2f* position)
{
    const InputEvent& event = GetEventOrRaise(self);
    if (position == nullptr)
        RaiseNullException();
    *position = event.mousePosition;
}

void Event_INTERNAL_CALL_Internal_SetMouseDelta(MonoObject* self, const Vector2f* delta)
{
    InputEvent& event = GetEventOrRaise(self);
    if (delta == nullptr)
        RaiseNullException();
    event.mouseDelta = *delta;
}

void Event_Internal_GetMouseDelta(MonoObject* self, Vector2f* delta)
{
    const InputEvent& event = GetEventOrRaise(self);
    if (delta == nullptr)
        RaiseNullException();
    *delta = event.mouseDelta;
}

int Event_get_button(MonoObject* self)
{
    return GetEventOrRaise(self).button;
}

void Event_set_button(MonoObject* self, int button)
{
    GetEventOrRaise(self).button = button;
}

int Event_get_modifiers(MonoObject* self)
{
    return static_cast<int>(GetEventOrRaise(self).modifiers);
}

void Event_set_modifiers(MonoObject* self, int modifiers)
{
    GetEventOrRaise(self).modifiers = static_cast<std::uint32_t>(modifiers);
}

float Event_get_pressure(MonoObject* self)
{
    return GetEventOrRaise(self).pressure;
}

void Event_set_pressure(MonoObject* self, float pressure)
{
    GetEventOrRaise(self).pressure = pressure;
}

int Event_get_clickCount(MonoObject* self)
{
    return GetEventOrRaise(self).clickCount;
}

void Event_set_clickCount(MonoObject* self, int count)
{
    GetEventOrRaise(self).clickCount = count;
}

std::uint16_t Event_get_character(MonoObject* self)
{
    return GetEventOrRaise(self).character;
}

void Event_set_character(MonoObject* self, std::uint16_t character)
{
    GetEventOrRaise(self).character = character;
}

MonoString* Event_get_commandName(MonoObject* self)
{
    const InputEvent& event = GetEventOrRaise(self);
    return ScriptingStringNew(event.commandName.value_or(std::string()));
}

void Event_set_commandName(MonoObject* self, MonoString* name)
{
    InputEvent& event = GetEventOrRaise(self);
    // Converted before the old name goes, so a name given back to its own event survives.
    std::string converted = ScriptingStringToStdString(name);
    event.commandName = std::move(converted);
}

int Event_get_keyCode(MonoObject* self)
{
    return GetEventOrRaise(self).keyCode;
}

void Event_set_keyCode(MonoObject* self, int keyCode)
{
    GetEventOrRaise(self).keyCode = static_cast<std::uint16_t>(keyCode);
}

void Event_Use(MonoObject* self)
{
    GetEventOrRaise(self).type = InputEventType::Used;
}

const InternalCallTable kEventCalls(
    "VeltoEngine.Event",
    {
        INTERNAL_CALL("Init", Event_Init),
        INTERNAL_CALL("Cleanup", Event_Cleanup),
        INTERNAL_CALL("InitCopy", Event_InitCopy),
        INTERNAL_CALL("InitPtr", Event_InitPtr),
        INTERNAL_CALL("get_rawType", Event_get_rawType),
        INTERNAL_CALL("get_type", Event_get_type),
        INTERNAL_CALL("set_type", Event_set_type),
        INTERNAL_CALL("GetTypeForControl", Event_GetTypeForControl),
        INTERNAL_CALL("Internal_SetNativeEvent", Event_Internal_SetNativeEvent),
        INTERNAL_CALL("INTERNAL_CALL_Internal_SetMousePosition", Event_INTERNAL_CALL_Internal_SetMousePosition),
        INTERNAL_CALL("Internal_GetMousePosition", Event_Internal_GetMousePosition),
        INTERNAL_CALL("INTERNAL_CALL_Internal_SetMouseDelta", Event_INTERNAL_CALL_Internal_SetMouseDelta),
        INTERNAL_CALL("Internal_GetMouseDelta", Event_Internal_GetMouseDelta),
        INTERNAL_CALL("get_button", Event_get_button),
        INTERNAL_CALL("set_button", Event_set_button),
        INTERNAL_CALL("get_modifiers", Event_get_modifiers),
        INTERNAL_CALL("set_modifiers", Event_set_modifiers),
        INTERNAL_CALL("get_pressure", Event_get_pressure),
        INTERNAL_CALL("set_pressure", Event_set_pressure),
        INTERNAL_CALL("get_clickCount", Event_get_clickCount),
        INTERNAL_CALL("set_clickCount", Event_set_clickCount),
        INTERNAL_CALL("get_character", Event_get_character),
        INTERNAL_CALL("set_character", Event_set_character),
        INTERNAL_CALL("get_commandName", Event_get_commandName),
        INTERNAL_CALL("set_commandName", Event_set_commandName),
        INTERNAL_CALL("get_keyCode", Event_get_keyCode),
        INTERNAL_CALL("set_keyCode", Event_set_keyCode),
        INTERNAL_CALL("Use", Event_Use),
    });
} // namespace
