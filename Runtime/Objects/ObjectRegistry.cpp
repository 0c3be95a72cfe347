#include "Objects/ObjectRegistry.h"

#include "Core/Containers/HashMap.h"
#include "Core/Process/RuntimeInitializers.h"
#include "Core/Threads/Mutex.h"
#include "Core/Threads/Thread.h"
#include "Objects/Object.h"
#include "Objects/ObjectStorage.h"

#include <algorithm>
#include <atomic>
#include <optional>

namespace
{
constexpr InstanceID kEmptyKey = -1;
constexpr InstanceID kDeletedKey = -2;
constexpr std::size_t kFirstBucketCount = 131072;

constexpr InstanceID kFirstCounterValue = -10;
constexpr InstanceID kLowestReservedID = -10000;
constexpr InstanceID kInstanceIDStep = 2;

Mutex s_Mutex;
std::optional<HashMap<InstanceID, Object*>> s_Objects;
InstanceID s_LastRuntimeID = kFirstCounterValue;

// How often the calling thread holds the mutex: the mutex is recursive.
thread_local int t_LockDepth = 0;
// Set while the main thread waits in an ObjectRegistryReadsWhileMainWaits.
std::atomic<bool> s_MainWaits = false;

// Debug builds stop at a lookup made from a thread that may not make it.
#ifndef NDEBUG
// The main thread reads the map as it is; every other thread holds the mutex.
void AssertMayRead(const char* lookup)
{
    if (t_LockDepth == 0 && !Thread::IsMainThread() && !s_MainWaits.load(std::memory_order_relaxed))
        Thread::StopAtThreadRule(lookup, "off the main thread without the registry lock");
}

void AssertLocked(const char* change)
{
    if (t_LockDepth == 0)
        Thread::StopAtThreadRule(change, "without the registry lock");
}
#else
void AssertMayRead(const char*) {}
void AssertLocked(const char*) {}
#endif

void CreateRegistry()
{
    // The map is sized by its entries and stays under half full.
    s_Objects.emplace(kEmptyKey, kDeletedKey, kFirstBucketCount / 2 - 1);
    s_LastRuntimeID = kFirstCounterValue;
}

void DestroyRegistry()
{
    s_Objects.reset();
}

const RuntimeInitializer s_Initializer(CreateRegistry, DestroyRegistry);

void SortByInstanceID(std::vector<InstanceID>& instanceIDs)
{
    std::ranges::sort(instanceIDs);
}

// Each object is looked into once, not at every comparison, which in a large scene would each time miss the cache.
void SortByInstanceID(std::vector<Object*>& objects)
{
    std::vector<std::pair<InstanceID, Object*>> keyed;
    keyed.reserve(objects.size());
    for (Object* object : objects)
        keyed.emplace_back(object->GetInstanceID(), object);
    std::ranges::sort(keyed, {}, &std::pair<InstanceID, Object*>::first);
    std::ranges::transform(keyed, objects.begin(), &std::pair<InstanceID, Object*>::second);
}

// `Result` is Object* or InstanceID.
template <class Result>
int CollectObjectsOfClass(ClassID classID, std::vector<Result>* out, bool sorted)
{
    AssertMayRead("FindObjectsOfClass");
    // Every object is an Object, and not looking into each keeps a large scene out of the cache.
    const bool takesAll = classID == ClassID::Object;
    if (takesAll && out == nullptr)
        return static_cast<int>(s_Objects->size());
    if (takesAll)
        out->reserve(out->size() + s_Objects->size());

    int count = 0;
    for (const auto& entry : *s_Objects)
    {
        if (!takesAll && !entry.second->IsDerivedFrom(classID))
            continue;

        ++count;
        if (out != nullptr)
            out->push_back(std::get < std::is_pointer_v<Result> ? 1 : 0 > (entry));
    }

    if (sorted && count > 0 && out != nullptr)
        SortByInstanceID(*out);
    return count;
}

// Null when the ID cannot belong to a file or no storage is connected.
ObjectStorage* FindStorageFor(InstanceID instanceID)
{
    return instanceID > 0 ? GetObjectStorage() : nullptr;
}
} // namespace

Object* InstanceIDToObject(InstanceID instanceID)
{
    if (instanceID == kNoInstanceID)
        return nullptr;
    // It may load, register and wake objects, which only the main thread does.
    Thread::AssertMainThread("InstanceIDToObject");
    Object* object = FindObjectInMemory(instanceID);
    return object != nullptr ? object : LoadPersistentObject(instanceID);
}

Object* InstanceIDToObjectAnyThread(InstanceID instanceID)
{
    if (Thread::IsMainThread())
        return InstanceIDToObject(instanceID);

    if (Object* object = FindObjectInMemoryLocked(instanceID))
        return object;

    ObjectStorage* storage = FindStorageFor(instanceID);
    return storage != nullptr ? storage->LoadObjectFromOtherThread(instanceID) : nullptr;
}

Object* FindObjectInMemory(InstanceID instanceID)
{
    if (instanceID == kNoInstanceID || !s_Objects)
        return nullptr;
    AssertMayRead("FindObjectInMemory");

    const auto found = s_Objects->find(instanceID);
    return found != s_Objects->end() ? found->second : nullptr;
}

Object* FindObjectInMemoryLocked(InstanceID instanceID)
{
    const ObjectRegistryLock lock;
    return FindObjectInMemory(instanceID);
}

Object* LoadPersistentObject(InstanceID instanceID)
{
    Thread::AssertMainThread("LoadPersistentObject");
    ObjectStorage* storage = FindStorageFor(instanceID);
    return storage != nullptr ? storage->LoadObject(instanceID) : nullptr;
}

FileIDAndPathID InstanceIDToFileIDAndPathID(InstanceID instanceID)
{
    ObjectStorage* storage = GetObjectStorage();
    return storage != nullptr ? storage->InstanceIDToLocalReference(instanceID) : FileIDAndPathID{};
}

InstanceID FileIDAndPathIDToInstanceID(FileIDAndPathID location)
{
    ObjectStorage* storage = GetObjectStorage();
    return storage != nullptr ? storage->LocalReferenceToInstanceID(location) : kNoInstanceID;
}

int FindObjectsOfClass(ClassID classID, std::vector<Object*>* out, bool sorted)
{
    return CollectObjectsOfClass(classID, out, sorted);
}

int FindObjectIDsOfClass(ClassID classID, std::vector<InstanceID>* out, bool sorted)
{
    return CollectObjectsOfClass(classID, out, sorted);
}

void PrefetchInstanceIDs(std::span<const InstanceID> instanceIDs)
{
    AssertMayRead("PrefetchInstanceIDs");
    if (!s_Objects)
        return;
    for (const InstanceID instanceID : instanceIDs)
        s_Objects->prefetch(instanceID);
}

void FilterLoadedInstanceIDs(std::span<InstanceID> instanceIDs)
{
    // The loading thread asks too.
    const ObjectRegistryLock lock;
    std::ranges::replace_if(instanceIDs, FindObjectInMemory, kNoInstanceID);
}

void ReserveLowInstanceIDs()
{
    const ObjectRegistryLock lock;
    s_LastRuntimeID = std::min(s_LastRuntimeID, kLowestReservedID);
}

ObjectRegistryReadsWhileMainWaits::ObjectRegistryReadsWhileMainWaits()
{
    Thread::AssertMainThread("ObjectRegistryReadsWhileMainWaits");
    s_MainWaits.store(true, std::memory_order_relaxed);
}

ObjectRegistryReadsWhileMainWaits::~ObjectRegistryReadsWhileMainWaits()
{
    s_MainWaits.store(false, std::memory_order_relaxed);
}

void LockObjectRegistry()
{
    s_Mutex.Lock();
    ++t_LockDepth;
}

void UnlockObjectRegistry()
{
    --t_LockDepth;
    s_Mutex.Unlock();
}

InstanceID ObjectRegistry::NextRuntimeInstanceID()
{
    AssertLocked("NextRuntimeInstanceID");
    s_LastRuntimeID -= kInstanceIDStep;
    // Objects are mostly made in runs: the next one will want its bucket soon.
    s_Objects->prefetch(s_LastRuntimeID - kInstanceIDStep);
    return s_LastRuntimeID;
}

void ObjectRegistry::Insert(Object& object)
{
    AssertLocked("ObjectRegistry::Insert");
    s_Objects->insert({object.GetInstanceID(), &object});
}

void ObjectRegistry::Erase(const Object& object)
{
    AssertLocked("ObjectRegistry::Erase");
    // An object that never got into the map must not take out another with the same ID.
    const auto found = s_Objects->find(object.GetInstanceID());
    if (found != s_Objects->end() && found->second == &object)
        s_Objects->erase(found);
}
