// The registration of internal calls: each managed class's binding file holds one table that names its internal
// calls and their native functions, and the tables together are what the runtime learns at start-up.
//
//     const InternalCallTable kObjectCalls("VeltoEngine.Object", {
//         INTERNAL_CALL("CompareBaseObjectsInternal", Object_CompareBaseObjectsInternal),
//     });
//
// A table enters the list of all tables during static initialisation, so a new binding file needs no edit anywhere
// else; the Bindings library is linked whole for that reason. Tables are read on the main thread after main starts.
#pragma once

#include "Scripting/InternalCall.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

struct InternalCallEntry
{
    // The managed method's name, without its class.
    const char* method;
    const void* function;
};

// Wraps the binding in the wrapper that every internal call goes through.
#define INTERNAL_CALL(method, binding)                                                                                 \
    InternalCallEntry                                                                                                  \
    {                                                                                                                  \
        method, WrapInternalCall<binding>()                                                                            \
    }

class InternalCallTable
{
public:
    // `managedClass` is the namespace and name, such as "VeltoEngine.Object".
    InternalCallTable(const char* managedClass, std::initializer_list<InternalCallEntry> entries);

    InternalCallTable(const InternalCallTable&) = delete;
    InternalCallTable& operator=(const InternalCallTable&) = delete;

    // Each entry's full name, "VeltoEngine.Object::Destroy", in the order of the tables.
    static void ForEachInternalCall(const std::function<void(const std::string& name, const void* function)>& visit);

private:
    const char* m_ManagedClass;
    std::vector<InternalCallEntry> m_Entries;
    const InternalCallTable* m_Next;
};

// Hands every internal call to the runtime. After the runtime started, before any managed code runs.
void RegisterAllInternalCalls();
