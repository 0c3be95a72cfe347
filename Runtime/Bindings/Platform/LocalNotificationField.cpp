/*
 * Reads and writes the native pointer kept in a managed notification, both ways through one cached
 * field lookup. Setting only overwrites the pointer, so whoever replaces a wrapper must free the
 * old one.
 */
#include "Bindings/Platform/LocalNotificationField.h"

namespace
{
MonoClassField* GetPointerField(MonoObject* notification)
{
    // Looked up once, on the class of the first notification seen, and reused for every later one.
    static MonoClassField* const s_Field =
        mono_class_get_field_from_name(mono_object_get_class(notification), "notificationWrapper");
    return s_Field;
}
} // namespace

LocalNotificationWrapper* GetLocalNotificationWrapper(MonoObject* notification)
{
    void* pointer = nullptr;
    mono_field_get_value(notification, GetPointerField(notification), &pointer);
    return static_cast<LocalNotificationWrapper*>(pointer);
}

void SetLocalNotificationWrapper(MonoObject* notification, LocalNotificationWrapper* wrapper)
{
    void* pointer = wrapper;
    // Mono copies a pointer field's value from the address it is given, hence the address of a
    // local and not the wrapper itself.
    mono_field_set_value(notification, GetPointerField(notification), &pointer);
}
