#include "Objects/Object.h"

#include "Core/Memory/MemoryManager.h"
#include "Objects/ObjectStorage.h"
#include "Objects/Transfer/TypeTreeTransfer.h"

#include <utility>

namespace
{
bool s_IsImmediateDestroyForbidden = false;

void MakeUnpersistent(InstanceID instanceID, UnpersistMode mode)
{
    if (ObjectStorage* storage = GetObjectStorage())
        storage->MakeObjectUnpersistent(instanceID, mode);
}
} // namespace

void* ObjectClassDetail::AllocateObjectMemory(std::size_t size, std::size_t alignment, MemoryLabel label)
{
    return MemoryManager::AllocateAligned(size, alignment, label);
}

Object::Object(MemoryLabel label) : m_MemoryLabel(static_cast<std::uint32_t>(label)) {}

Object::~Object()
{
    SetScriptingObject(nullptr);
}

void Object::DeleteSelf()
{
    const MemoryLabel label = GetMemoryLabel();
    void* memory = dynamic_cast<void*>(this);
    this->~Object();
    MemoryManager::DeallocateLabelled(memory, label);
}

void Object::SetHideFlags(HideFlags flags)
{
    m_HideFlags = static_cast<std::uint32_t>(flags & HideFlags::All);
}

void Object::SetScriptingObject(ScriptingObject* wrapper)
{
    ScriptingObject* const previous = GetScriptingObject();
    if (wrapper == previous)
        return;

    ScriptingHooks* hooks = GetScriptingHooks();
    if (hooks != nullptr && previous != nullptr)
    {
        hooks->ScriptingWrapperClearNativePointer(previous);
        hooks->ScriptingGCHandleFree(m_GCHandle);
    }

    const bool attaches = hooks != nullptr && wrapper != nullptr;
    m_GCHandle = attaches ? hooks->ScriptingGCHandleNew(wrapper) : 0;
    m_ScriptingObject.store(attaches ? wrapper : nullptr, std::memory_order_release);
}

void Object::AddListener(EventCallback callback, void* userData)
{
    m_Listeners = GetEventManager().AddListener(callback, userData, m_Listeners);
}

void Object::RemoveListener(EventCallback callback, void* userData)
{
    m_Listeners = GetEventManager().RemoveListener(m_Listeners, callback, userData);
}

void Object::InvokeEventCallbacks(ObjectEvent event)
{
    GetEventManager().CallListeners(m_Listeners, this, event);
}

void Object::BeginTypeTree(TypeTreeTransfer& transfer, const char* className)
{
    transfer.BeginField("Base", className, this, {});
}

void Object::EndTypeTree(TypeTreeTransfer& transfer)
{
    transfer.EndField();
}

void Object::CacheClassID()
{
    m_ClassID = static_cast<std::uint32_t>(GetInstanceClassID());
}

Object* Object::RegisterNewInstance(Object* object)
{
    const ObjectRegistryLock lock;
    object->m_InstanceID = ObjectRegistry::NextRuntimeInstanceID();
    RegisterWithClassID(object);
    return object;
}

void Object::InsertIntoRegistry(Object* object)
{
    ObjectRegistry::Insert(*object);
}

void Object::InsertIntoRegistryLocked(Object* object)
{
    const ObjectRegistryLock lock;
    InsertIntoRegistry(object);
}

void Object::RegisterWithClassID(Object* object)
{
    object->CacheClassID();
    InsertIntoRegistry(object);
}

void Object::DismissListeners()
{
    if (m_Listeners == nullptr)
        return;

    const bool destructionBegan = std::exchange(m_DestructionBegan, true);
    InvokeEventCallbacks(ObjectEvent::WillBeDestroyed);
    GetEventManager().ReleaseChain(std::exchange(m_Listeners, nullptr));
    m_DestructionBegan = destructionBegan;
}

void Object::PrepareForDestroy(Object* object)
{
    object->m_DestructionBegan = true;
    object->DismissListeners();

    ObjectRegistry::Erase(*object);
    object->m_InstanceID = kNoInstanceID;
}

void Object::DestroyNoLock(Object* object)
{
    if (object == nullptr || object->m_DestructionBegan)
        return;

    PrepareForDestroy(object);
    object->DeleteSelf();
}

Object* CreateObjectFromClassID(ClassID classID, InstanceID instanceID, MemoryLabel label, ObjectCreationMode mode)
{
    const ClassRegistration* record = FindClassRecord(classID);
    if (record == nullptr || record->factory == nullptr)
        return nullptr;

    Object* object = record->factory(label, mode);
    if (object == nullptr)
        return nullptr;

    if (instanceID == kNoInstanceID)
        return Object::RegisterNewInstance(object);

    object->m_InstanceID = instanceID;
    object->CacheClassID();
    if (mode == ObjectCreationMode::Default)
        Object::InsertIntoRegistryLocked(object);
    return object;
}

void DestroySingleObject(Object* object)
{
    if (object != nullptr && object->IsPersistent())
        MakeUnpersistent(object->GetInstanceID(), UnpersistMode::RemoveFromFile);

    DestroyObjectLocked(object);
}

void DestroyObjectLocked(Object* object)
{
    const ObjectRegistryLock lock;
    Object::DestroyNoLock(object);
}

void UnloadFileObject(InstanceID instanceID)
{
    MakeUnpersistent(instanceID, UnpersistMode::KeepInFile);
    DestroyObjectLocked(FindObjectInMemory(instanceID));
}

void SetImmediateDestroyForbidden(bool forbidden)
{
    s_IsImmediateDestroyForbidden = forbidden;
}

bool IsImmediateDestroyForbidden()
{
    return s_IsImmediateDestroyForbidden;
}
