// Managed classes of higher layers whose objects keep a native record in a field of their own, such as a GUI style:
// a script field of such a class, or an array of them, is stored through the record's own transfer. The layer that
// owns the record registers its class once at start-up; classes are found by namespace and name. Main thread.
#pragma once

#include "Objects/Transfer/TransferFwd.h"
#include "Scripting/ScriptingTypes.h"

#include <memory>

class IDRemapTransfer;
class TypeTreeTransfer;

struct NativeScriptFieldType
{
    // With a name, the record as one field of that name; with none, the record's members alone (an array element).
    template <class TransferFunction>
    using Transfer = void (*)(TransferFunction& transfer, void* record, const char* name);

    const char* nameSpace = nullptr;
    const char* className = nullptr;
    // The managed field that holds the record's address.
    const char* pointerField = nullptr;
    Transfer<TypeTreeTransfer> describe = nullptr;
    Transfer<BinaryReadTransfer> read = nullptr;
    Transfer<BinaryWriteTransfer> write = nullptr;
    Transfer<IDRemapTransfer> remap = nullptr;
    // A record of default values, for describing without an object and for reading into nothing.
    std::shared_ptr<void> (*makeScratch)() = nullptr;
};

void RegisterNativeScriptFieldType(const NativeScriptFieldType& type);
// Null for a class no layer registered.
const NativeScriptFieldType* FindNativeScriptFieldType(MonoClass* klass);

// The record of `object` through the registered type's transfer; `name` as above.
template <class TransferFunction>
void TransferNativeScriptField(TransferFunction& transfer, const NativeScriptFieldType& type, MonoObject* object,
                               const char* name);
