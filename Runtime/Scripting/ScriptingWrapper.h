// Managed wrappers of engine objects. A wrapper is an instance of the managed class of the object's engine class,
// made on first request and kept in the object behind a pinned GC handle until the object detaches it, at
// destruction or at assembly load. Its fields `instanceID` and `cachedPointer` are read and written in place; a
// detached wrapper keeps its instance ID, so a kept reference then resolves by ID. Main thread, except that the
// loading thread may ask for wrappers too.
#pragma once

#include "Objects/InstanceID.h"
#include "Objects/Object.h"
#include "Scripting/ScriptingTypes.h"

// Learns where the fields of VeltoEngine.Object lie. Called at every assembly load; null forgets them.
void SetWrapperBaseClass(MonoClass* objectClass);
MonoClass* GetWrapperBaseClass();

// Null for null, for a script behaviour, whose wrapper comes with its script instance, and for a class without a
// managed class.
MonoObject* ObjectToScriptingWrapper(Object* object);
// Binds a wrapper made on the managed side, unless another thread bound one first, which then wins.
MonoObject* AttachScriptingWrapper(MonoObject* wrapper, Object& object);
// Loads the object if need be; null for kNoInstanceID and for no object.
MonoObject* InstanceIDToScriptingWrapper(InstanceID instanceID);
// From the loading thread, through the registry lock and the loading-thread load.
MonoObject* InstanceIDToScriptingWrapperThreaded(InstanceID instanceID, bool threaded);

// A null wrapper reads as kNoInstanceID and null.
InstanceID GetInstanceIDFromWrapper(MonoObject* wrapper);
Object* GetCachedPtrFromWrapper(MonoObject* wrapper);
void SetInstanceIDOfWrapper(MonoObject* wrapper, InstanceID instanceID);
void SetCachedPtrOfWrapper(MonoObject* wrapper, Object* object);

// The cached object, or else the object of the instance ID, loaded if need be. Null for null.
Object* ResolveWrapperToObject(MonoObject* wrapper);
// The same, for an object that must be a T; null when it is of another class.
template <class T>
T* ResolveWrapperTo(MonoObject* wrapper)
{
    return ObjectCast<T>(ResolveWrapperToObject(wrapper));
}
// Null-aware identity: a wrapper whose object is gone equals null and every other such wrapper.
bool CompareScriptingObjects(MonoObject* left, MonoObject* right);

// Handles that keep a managed object alive, and pinned: its address holds until the handle is freed.
std::uint32_t ScriptingGCHandleNew(MonoObject* object);
void ScriptingGCHandleFree(std::uint32_t handle);
MonoObject* ScriptingGCHandleGetTarget(std::uint32_t handle);
