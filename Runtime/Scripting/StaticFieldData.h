// Where a class table's static fields live, read in place. The runtime exports the address of a table's static data
// beside its public interface; a static field's offset counts from there. Reading it takes no lock and no memory, so
// it serves with the world stopped, and it runs no static constructor.
#pragma once

#include "Scripting/ScriptingTypes.h"

#include <cstdint>

#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

extern "C" void* mono_vtable_get_static_field_data(MonoVTable* vtable);

// Null for a field that is not static, for a thread's own static (each thread has its copy elsewhere), and for a
// table without static data.
inline const void* GetStaticFieldAddress(MonoVTable* vtable, MonoClassField* field)
{
    if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) == 0)
        return nullptr;
    // A thread's own static has the offset -1.
    const auto offset = static_cast<std::int32_t>(mono_field_get_offset(field));
    const auto* data = static_cast<const char*>(mono_vtable_get_static_field_data(vtable));
    return data != nullptr && offset >= 0 ? data + offset : nullptr;
}
