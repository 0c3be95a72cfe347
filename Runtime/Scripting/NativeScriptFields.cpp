/*
 * Keeps one list of managed classes whose data sits in a native record, and moves such a record
 * through the transfer in use. Registration fills the list and a lookup by class finds the entry;
 * TransferNativeScriptField then picks the entry's function for the transfer type and calls it on
 * the object's record or on a scratch one.
 */
#include "Scripting/NativeScriptFields.h"

#include "Objects/Transfer/Transfers.h"
#include "Scripting/ScriptingNativePointer.h"

#include <mono/metadata/class.h>

#include <string_view>
#include <vector>

namespace
{
// Made on the first call, so a registration from a static initialiser works in whatever order the
// files are initialised.
std::vector<NativeScriptFieldType>& Types()
{
    static std::vector<NativeScriptFieldType> s_Types;
    return s_Types;
}

template <class TransferFunction>
NativeScriptFieldType::Transfer<TransferFunction> Select(const NativeScriptFieldType& type)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        return type.describe;
    else if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
        return type.read;
    else if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
        return type.write;
    else
        return type.remap;
}
} // namespace

void RegisterNativeScriptFieldType(const NativeScriptFieldType& type)
{
    // The first registration of a class wins and a repeated one is ignored. Both names must be
    // non-null, as string_view reads them.
    for (const NativeScriptFieldType& known : Types())
    {
        if (std::string_view(known.nameSpace) == type.nameSpace && std::string_view(known.className) == type.className)
            return;
    }
    // The entry keeps the name pointers, not the text, so the strings must outlive the list.
    // Growing it can also move the entries and invalidate pointers that FindNativeScriptFieldType
    // gave out.
    Types().push_back(type);
}

const NativeScriptFieldType* FindNativeScriptFieldType(MonoClass* klass)
{
    if (klass == nullptr || Types().empty())
        return nullptr;
    const std::string_view nameSpace = mono_class_get_namespace(klass);
    const std::string_view name = mono_class_get_name(klass);
    for (const NativeScriptFieldType& type : Types())
    {
        if (name == type.className && nameSpace == type.nameSpace)
            return &type;
    }
    return nullptr;
}

template <class TransferFunction>
void TransferNativeScriptField(TransferFunction& transfer, const NativeScriptFieldType& type, MonoObject* object,
                               const char* name)
{
    const auto transferRecord = Select<TransferFunction>(type);
    if (transferRecord == nullptr)
        return;
    void* record = object != nullptr ? GetNativePointerOfField(object, type.pointerField) : nullptr;
    // Without an object the default record is described, and what is read goes nowhere.
    std::shared_ptr<void> scratch;
    // The shared pointer keeps the scratch record alive until the transfer below is done. A write
    // for a null object therefore stores the default values.
    if (record == nullptr && type.makeScratch != nullptr)
    {
        scratch = type.makeScratch();
        record = scratch.get();
    }
    if (record != nullptr)
        transferRecord(transfer, record, name);
}

template void TransferNativeScriptField(TypeTreeTransfer&, const NativeScriptFieldType&, MonoObject*, const char*);
template void TransferNativeScriptField(BinaryReadTransfer&, const NativeScriptFieldType&, MonoObject*, const char*);
template void TransferNativeScriptField(BinaryWriteTransfer&, const NativeScriptFieldType&, MonoObject*, const char*);
template void TransferNativeScriptField(IDRemapTransfer&, const NativeScriptFieldType&, MonoObject*, const char*);
