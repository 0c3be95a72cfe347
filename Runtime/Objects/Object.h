// The root of every engine object: game objects, components, assets and managers. An object lives from
// CreateObject or CreateObjectFromClassID until one of the destroy functions; others refer to it by
// instance ID (Objects/PPtr.h). Main thread only, except while the loading thread reads an object that
// is not registered yet.
//
// A new class takes a number in ClassID.h and three things; NamedObject is a small example.
//
//   1. The declaration, at the top of the class:  DECLARE_OBJECT_CLASS(Light, Behaviour)
//      and a public constructor:                  explicit Light(MemoryLabel label);
//   2. The field walk, if it stores fields:       template <class TransferFunction>
//                                                 void Transfer(TransferFunction& transfer);
//      It starts with Super::Transfer(transfer). Its source file includes Objects/Transfer/Transfers.h
//      and follows the definition with            INSTANTIATE_OBJECT_TRANSFER(Light);
//   3. The registration, in its layer's list:     RegisterObjectClass<Light>();
#pragma once

#include "Core/Memory/MemoryLabel.h"
#include "Objects/ClassRegistry.h"
#include "Objects/EventManager.h"
#include "Objects/ObjectClass.h"
#include "Objects/ObjectFlags.h"
#include "Objects/ObjectRegistry.h"
#include "Objects/ScriptingHooks.h"

#include <atomic>
#include <cstddef>
#include <string_view>

class BinaryReadTransfer;
class BinaryWriteTransfer;
class IDRemapTransfer;
class TypeTreeTransfer;

class Object
{
public:
    static constexpr ClassID kClassID = ClassID::Object;
    static constexpr const char* kClassName = "Object";
    static constexpr bool kIsAbstract = true;

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    InstanceID GetInstanceID() const { return m_InstanceID; }
    MemoryLabel GetMemoryLabel() const { return static_cast<MemoryLabel>(m_MemoryLabel); }
    HideFlags GetHideFlags() const { return static_cast<HideFlags>(m_HideFlags); }

    // The most derived class. Known from the moment the object has an instance ID.
    ClassID GetClassID() const { return static_cast<ClassID>(m_ClassID); }
    const std::string& GetClassName() const { return ClassIDToString(GetClassID()); }
    // The exact class first: the bindings ask this of every object that a script hands them.
    bool IsDerivedFrom(ClassID base) const { return GetClassID() == base || ClassDerivesFrom(GetClassID(), base); }

    // Whether the object belongs to a serialized file. Only the object storage changes it.
    bool IsPersistent() const { return m_IsPersistent; }
    void SetPersistent(bool isPersistent) { m_IsPersistent = isPersistent; }

    // Links the object to a managed wrapper, which it keeps alive; null drops the link. The loading thread may link a
    // wrapper, under the registry lock, while the main thread asks for it.
    void SetScriptingObject(ScriptingObject* wrapper);
    ScriptingObject* GetScriptingObject() const { return m_ScriptingObject.load(std::memory_order_acquire); }

    // A listener may destroy the object, so the caller of InvokeEventCallbacks must not rely on it afterwards.
    void AddListener(EventCallback callback, void* userData);
    void RemoveListener(EventCallback callback, void* userData);
    void InvokeEventCallbacks(ObjectEvent event);

    // Tells the listeners that the object will be destroyed, and releases them. They cannot destroy it themselves.
    void DismissListeners();

    // Answers whether anything was released.
    virtual bool ReleaseDeviceResources() { return false; }

    // Called when the fields have been read, reset or cloned, and when a component becomes active.
    virtual void OnLoaded(LoadMode) {}
    virtual void OnLoadedThreaded() {}

    // Repairs fields that were read from a file.
    virtual void CheckConsistency() {}

    virtual void ResetDefaults() {}
    virtual void ResetFromContext() {}

    // The text is good until the name changes or the object is destroyed.
    virtual const char* GetName() const { return ""; }
    virtual void SetName(std::string_view) {}

    virtual bool SkipsDependencyScan() const { return false; }
    virtual void SetHideFlags(HideFlags flags);
    virtual std::size_t GetMemoryFootprint() const { return 0; }
    virtual ClassID GetInstanceClassID() const { return kClassID; }

    // Whether the stored fields differ between instances of the class.
    virtual bool HasInstanceTypeTree() const { return false; }

    // The declaration macro overrides these four to run the class's field walk.
    virtual void TransferWrite(BinaryWriteTransfer&) {}
    virtual void TransferRead(BinaryReadTransfer&) {}
    virtual void TransferRemap(IDRemapTransfer&) {}
    virtual void TransferTypeTree(TypeTreeTransfer&) {}

    template <class TransferFunction>
    void Transfer(TransferFunction&)
    {
    }

    // Gives the object the next run-time instance ID and registers it.
    static Object* RegisterNewInstance(Object* object);

    // Register an object that has its ID already. Only the second takes the registry mutex itself.
    static void InsertIntoRegistry(Object* object);
    static void InsertIntoRegistryLocked(Object* object);
    static void RegisterWithClassID(Object* object);

    // For holders of the registry mutex. Does nothing for an object whose destruction is under way.
    static void DestroyNoLock(Object* object);

    // Tells and releases the listeners and takes the instance ID away. For holders of the registry mutex.
    static void PrepareForDestroy(Object* object);

protected:
    explicit Object(MemoryLabel label);
    virtual ~Object();

    // Runs the destructor and frees the memory.
    virtual void DeleteSelf();

    // Open and close the type-tree node that holds all of an object's fields.
    void BeginTypeTree(TypeTreeTransfer& transfer, const char* className);
    static void EndTypeTree(TypeTreeTransfer& transfer);

private:
    friend Object* CreateObjectFromClassID(ClassID, InstanceID, MemoryLabel, ObjectCreationMode);

    void CacheClassID();

    InstanceID m_InstanceID = kNoInstanceID;
    std::uint32_t m_MemoryLabel : 14;
    std::uint32_t m_Reserved : 1 = 0;
    std::uint32_t m_HideFlags : 4 = 0;
    std::uint32_t m_IsPersistent : 1 = 0;
    std::uint32_t m_ClassID : 12 = 0;
    EventListener* m_Listeners = nullptr;
    ScriptingGCHandle m_GCHandle = 0;
    bool m_DestructionBegan = false;
    std::atomic<ScriptingObject*> m_ScriptingObject = nullptr;
};

// Makes an object whose fields are still to be reset or read. With kNoInstanceID it gets a run-time ID.
// Null for a class that is abstract or not registered, and when memory runs out.
Object* CreateObjectFromClassID(ClassID classID, InstanceID instanceID = kNoInstanceID,
                                MemoryLabel label = MemoryLabel::BaseObject,
                                ObjectCreationMode mode = ObjectCreationMode::Default);

// The same for a class known at compile time, with a run-time ID.
template <class T>
T* CreateObject(MemoryLabel label = MemoryLabel::BaseObject)
{
    return static_cast<T*>(CreateObjectFromClassID(T::kClassID, kNoInstanceID, label));
}

// Destroy one object and nothing that hangs on it; null is ignored. The first also removes a persistent
// object from its file.
void DestroySingleObject(Object* object);
void DestroyObjectLocked(Object* object);

// Makes the storage forget the ID and destroys the object if it is in memory. Its file keeps it.
void UnloadFileObject(InstanceID instanceID);

// Set around callbacks during which components must not be destroyed at once.
void SetImmediateDestroyForbidden(bool forbidden);
bool IsImmediateDestroyForbidden();

// The object as a T, or null when it is null or of another class.
template <class T>
T* ObjectCast(Object* object)
{
    return object != nullptr && object->IsDerivedFrom(T::kClassID) ? static_cast<T*>(object) : nullptr;
}

template <class T>
const T* ObjectCast(const Object* object)
{
    return ObjectCast<T>(const_cast<Object*>(object));
}
