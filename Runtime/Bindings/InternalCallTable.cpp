/*
 * Links each table into one list as it is constructed, then walks that list to hand Mono every
 * binding under its full name.
 */
#include "Bindings/InternalCallTable.h"

#include <mono/metadata/loader.h>

namespace
{
// Constant-initialised, so it is ready before any table's constructor runs.
const InternalCallTable* s_FirstTable = nullptr;
} // namespace

// A new table goes to the front, so tables constructed as A then B are visited as B, A; entries
// inside a table keep their order.
InternalCallTable::InternalCallTable(const char* managedClass, std::initializer_list<InternalCallEntry> entries)
    : m_ManagedClass(managedClass), m_Entries(entries), m_Next(s_FirstTable)
{
    s_FirstTable = this;
}

void InternalCallTable::ForEachInternalCall(
    const std::function<void(const std::string& name, const void* function)>& visit)
{
    for (const InternalCallTable* table = s_FirstTable; table != nullptr; table = table->m_Next)
    {
        for (const InternalCallEntry& entry : table->m_Entries)
            visit(std::string(table->m_ManagedClass) + "::" + entry.method, entry.function);
    }
}

void RegisterAllInternalCalls()
{
    InternalCallTable::ForEachInternalCall(
        [](const std::string& name, const void* function) { mono_add_internal_call(name.c_str(), function); });
}
