/*
 * Reads and writes a pointer-sized field of a managed object, looked up by name at each call; a
 * null object or missing field makes the write do nothing.
 */
#include "Scripting/ScriptingNativePointer.h"

namespace
{
MonoClassField* FindField(MonoObject* object, const char* fieldName)
{
    return object != nullptr ? mono_class_get_field_from_name(mono_object_get_class(object), fieldName) : nullptr;
}
} // namespace

void* GetNativePointerOfField(MonoObject* object, const char* fieldName)
{
    void* pointer = nullptr;
    if (MonoClassField* field = FindField(object, fieldName))
        mono_field_get_value(object, field, &pointer);
    return pointer;
}

void SetNativePointerOfField(MonoObject* object, const char* fieldName, void* pointer)
{
    // The runtime takes the address of a value to store in such a field, hence `&pointer` rather
    // than `pointer`.
    if (MonoClassField* field = FindField(object, fieldName))
        mono_field_set_value(object, field, &pointer);
}
