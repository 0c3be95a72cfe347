/*
 * Links engine objects and their managed wrappers in both directions. ObjectToScriptingWrapper
 * returns the wrapper an object already has, or makes one and passes it to AttachScriptingWrapper,
 * which sets the links under the registry lock. The way back runs through ResolveWrapperToObject,
 * which tries the wrapper's pointer and then its instance ID. Field access depends on the layout
 * that SetWrapperBaseClass stores: without one, reads give no ID and no pointer, and writes do
 * nothing.
 */
#include "Scripting/ScriptingWrapper.h"

#include "Assets/Files/PersistentManager.h"
#include "Objects/Object.h"
#include "Objects/ObjectRegistry.h"
#include "Scripting/MonoManager.h"

#include <mono/metadata/object.h>

#include <cstring>

namespace
{
// The wrapper fields' offsets from the object's start, which the runtime decides.
struct WrapperLayout
{
    MonoClass* baseClass = nullptr;
    std::uint32_t instanceIDOffset = 0;
    std::uint32_t cachedPointerOffset = 0;
};

WrapperLayout s_Layout;

template <class Field>
Field ReadField(MonoObject* wrapper, std::uint32_t offset)
{
    Field value{};
    std::memcpy(&value, reinterpret_cast<const char*>(wrapper) + offset, sizeof(value));
    return value;
}

// A plain copy without a write barrier is enough here, because the fields written hold an ID and a
// native pointer, not managed references.
template <class Field>
void WriteField(MonoObject* wrapper, std::uint32_t offset, Field value)
{
    std::memcpy(reinterpret_cast<char*>(wrapper) + offset, &value, sizeof(value));
}

std::uint32_t FieldOffset(MonoClass* klass, const char* name)
{
    MonoClassField* field = mono_class_get_field_from_name(klass, name);
    // Zero can mean "not found" because the object header comes first, so no instance field has
    // that offset.
    return field != nullptr ? mono_field_get_offset(field) : 0;
}
} // namespace

void SetWrapperBaseClass(MonoClass* objectClass)
{
    // Cleared first, so that offsets from an earlier assembly load do not survive a failed lookup.
    s_Layout = {};
    if (objectClass == nullptr)
        return;
    s_Layout.baseClass = objectClass;
    s_Layout.instanceIDOffset = FieldOffset(objectClass, "instanceID");
    s_Layout.cachedPointerOffset = FieldOffset(objectClass, "cachedPointer");
    // One missing field voids the whole layout. A non-null base class therefore implies that both
    // offsets are valid, and the accessors below test nothing else.
    if (s_Layout.instanceIDOffset == 0 || s_Layout.cachedPointerOffset == 0)
        s_Layout = {};
}

MonoClass* GetWrapperBaseClass()
{
    return s_Layout.baseClass;
}

MonoObject* ObjectToScriptingWrapper(Object* object)
{
    if (object == nullptr)
        return nullptr;
    if (ScriptingObject* existing = object->GetScriptingObject())
        return ToMono(existing);
    if (object->GetClassID() == ClassID::MonoBehaviour)
        return nullptr;
    MonoManager* manager = GetMonoManager();
    MonoObject* wrapper = manager != nullptr ? manager->InstantiateWrapperForClassID(object->GetClassID()) : nullptr;
    // If another thread attached a wrapper in the meantime, that one is returned and the one made
    // here is left to the collector.
    return wrapper != nullptr ? AttachScriptingWrapper(wrapper, *object) : nullptr;
}

MonoObject* AttachScriptingWrapper(MonoObject* wrapper, Object& object)
{
    const ObjectRegistryLock lock;
    // Checked again under the lock, since the caller's own check ran without it.
    if (ScriptingObject* existing = object.GetScriptingObject())
        return ToMono(existing);
    // Both fields are filled before the object gets the wrapper, so a wrapper found through its
    // object already carries them.
    SetInstanceIDOfWrapper(wrapper, object.GetInstanceID());
    SetCachedPtrOfWrapper(wrapper, &object);
    object.SetScriptingObject(ToScripting(wrapper));
    return wrapper;
}

MonoObject* InstanceIDToScriptingWrapper(InstanceID instanceID)
{
    if (instanceID == kNoInstanceID)
        return nullptr;
    return ObjectToScriptingWrapper(InstanceIDToObject(instanceID));
}

MonoObject* InstanceIDToScriptingWrapperThreaded(InstanceID instanceID, bool threaded)
{
    if (!threaded)
        return InstanceIDToScriptingWrapper(instanceID);
    if (instanceID == kNoInstanceID)
        return nullptr;
    Object* object = nullptr;
    {
        // The lock covers only the lookup; it is released before the load, and before
        // AttachScriptingWrapper takes it.
        const ObjectRegistryLock lock;
        object = FindObjectInMemoryLocked(instanceID);
    }
    if (object == nullptr)
        object = GetPersistentManager().LoadObjectFromOtherThread(instanceID);
    return ObjectToScriptingWrapper(object);
}

InstanceID GetInstanceIDFromWrapper(MonoObject* wrapper)
{
    if (wrapper == nullptr || s_Layout.baseClass == nullptr)
        return kNoInstanceID;
    return ReadField<InstanceID>(wrapper, s_Layout.instanceIDOffset);
}

Object* GetCachedPtrFromWrapper(MonoObject* wrapper)
{
    if (wrapper == nullptr || s_Layout.baseClass == nullptr)
        return nullptr;
    return ReadField<Object*>(wrapper, s_Layout.cachedPointerOffset);
}

void SetInstanceIDOfWrapper(MonoObject* wrapper, InstanceID instanceID)
{
    if (wrapper != nullptr && s_Layout.baseClass != nullptr)
        WriteField(wrapper, s_Layout.instanceIDOffset, instanceID);
}

void SetCachedPtrOfWrapper(MonoObject* wrapper, Object* object)
{
    if (wrapper != nullptr && s_Layout.baseClass != nullptr)
        WriteField(wrapper, s_Layout.cachedPointerOffset, object);
}

Object* ResolveWrapperToObject(MonoObject* wrapper)
{
    if (wrapper == nullptr)
        return nullptr;
    if (Object* cached = GetCachedPtrFromWrapper(wrapper))
        return cached;
    return InstanceIDToObject(GetInstanceIDFromWrapper(wrapper));
}

bool CompareScriptingObjects(MonoObject* left, MonoObject* right)
{
    // The left side is resolved even when the right is null, because a non-null wrapper whose
    // object is gone must equal null. A gone object against a live one gives false.
    const bool leftIsNull = ResolveWrapperToObject(left) == nullptr;
    if (right == nullptr)
        return leftIsNull;
    const bool rightIsNull = ResolveWrapperToObject(right) == nullptr;
    if (leftIsNull || rightIsNull)
        return leftIsNull && rightIsNull;
    // Both objects exist here, so their IDs decide, not the wrappers' addresses.
    return GetInstanceIDFromWrapper(left) == GetInstanceIDFromWrapper(right);
}

std::uint32_t ScriptingGCHandleNew(MonoObject* object)
{
    return mono_gchandle_new(object, true);
}

// Zero stands for no handle, here and in ScriptingGCHandleGetTarget, so a slot that was never
// filled can be freed or read.
void ScriptingGCHandleFree(std::uint32_t handle)
{
    if (handle != 0)
        mono_gchandle_free(handle);
}

MonoObject* ScriptingGCHandleGetTarget(std::uint32_t handle)
{
    return handle != 0 ? mono_gchandle_get_target(handle) : nullptr;
}
