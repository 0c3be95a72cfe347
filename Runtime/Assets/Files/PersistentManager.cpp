/*
 * Maps instance IDs to places in serialized files and brings the objects there into memory. The
 * main thread can read and wake an object in one call. A loading thread instead reads into a queue
 * of records, and the objects are registered and woken when that queue is integrated. Reads and
 * writes hold m_Mutex and push the file at work on a stack, and the top of that stack decides what
 * a file ID inside a reference means.
 */
#include "Assets/Files/PersistentManager.h"

#include "Core/Log/Log.h"
#include "Objects/LoadedObjectLists.h"
#include "Objects/Transfer/TransferNameConversions.h"
#include "Platform/RealtimeClock.h"

#include <algorithm>

namespace
{
constexpr InstanceID kHighestReservedInstanceID = 10000;

PersistentManager* s_PersistentManager = nullptr;

// Answers null when the object did not survive its callbacks.
Object* WakeLoadedObject(Object& object, LoadMode mode)
{
    // Kept by value because either callback may destroy the object. After each one the object is
    // looked up by this ID, and the old reference is not touched again.
    const InstanceID instanceID = object.GetInstanceID();
    object.CheckConsistency();
    if (Object* checked = FindObjectInMemory(instanceID))
        checked->OnLoaded(mode);
    return FindObjectInMemory(instanceID);
}

void Integrate(Object* object)
{
    // A record whose read produced no object ends up here as null.
    if (object == nullptr)
        return;
    // Registered before it is woken: WakeLoadedObject finds the object by its ID and would skip
    // OnLoaded for one it can't find.
    Object::InsertIntoRegistryLocked(object);
    WakeLoadedObject(*object, LoadMode::LevelLoad);
}
} // namespace

// Makes references relative to one file for a scope.
class PersistentManager::ActiveFileScope
{
public:
    // Scopes nest when reading one object leads to a read from another file. The inner file is on
    // top until its scope ends, then the outer one counts again.
    ActiveFileScope(PersistentManager& manager, FileIndex file) : m_Stack(manager.m_ActiveFiles)
    {
        m_Stack.push_back(file);
    }
    ~ActiveFileScope() { m_Stack.pop_back(); }

    // A copy would pop the stack a second time.
    ActiveFileScope(const ActiveFileScope&) = delete;
    ActiveFileScope& operator=(const ActiveFileScope&) = delete;

private:
    std::vector<FileIndex>& m_Stack;
};

PersistentManager& GetPersistentManager()
{
    // A manager must be alive: the pointer is null before the constructor and after the
    // destructor.
    return *s_PersistentManager;
}

PersistentManager::PersistentManager(std::size_t cacheBlockCount) : m_CacheBlockCount(cacheBlockCount)
{
    TransferNameConversions::Get().RegisterCommonTypeConversions();
    s_PersistentManager = this;
    SetObjectStorage(this);
}

PersistentManager::~PersistentManager()
{
    SetObjectStorage(nullptr);
    s_PersistentManager = nullptr;
    // The table is gone when the runtime shut down first.
    if (TransferNameConversions* conversions = TransferNameConversions::Find())
        conversions->Clear();
}

InstanceID PersistentManager::InstanceIDForPathAndPathID(std::string_view path, PathID pathID)
{
    const ScopedLock lock(m_Mutex);
    return m_Remapper.GetOrCreateInstanceID({PathIndex(path, true), pathID});
}

ClassID PersistentManager::ClassIDForPathAndPathID(std::string_view path, PathID pathID)
{
    const ScopedLock lock(m_Mutex);
    const SerializedFile* file = FileForPath(path);
    return file != nullptr && file->HasLiveObject(pathID) ? file->ClassIDOf(pathID) : ClassID::Undefined;
}

bool PersistentManager::CanLoadObject(InstanceID instanceID)
{
    const ScopedLock lock(m_Mutex);
    // Objects that are already read, or are in the loading set, need no look at their file.
    if (IsThreadLoaded(instanceID) || m_ThreadedObjects.IsInLoadingSet(instanceID))
        return true;
    const std::optional<ObjectLocation> location = LocateInOpenFile(instanceID);
    if (!location)
        return false;
    const SerializedFile& file = *m_Streams[location->file].file;
    const ClassRegistration* record = FindClassRecord(file.ClassIDOf(location->pathID));
    // An object whose class is not registered, or is abstract, can't be created even though its
    // data is in the file.
    return file.HasLiveObject(location->pathID) && record != nullptr && !record->isAbstract;
}

void PersistentManager::MakeObjectUnpersistent(InstanceID instanceID, UnpersistMode mode)
{
    Object* object = FindObjectInMemory(instanceID);
    if (object != nullptr && !object->IsPersistent())
        return;

    const ScopedLock lock(m_Mutex);
    if (mode == UnpersistMode::RemoveFromFile)
    {
        // The location has to be found before the ID is removed from the remapper below, because
        // it is looked up there. An object that is not in memory loses its mapping all the same.
        if (const std::optional<ObjectLocation> location = LocateInOpenFile(instanceID))
            m_Streams[location->file].file->MarkObjectDestroyed(location->pathID);
    }
    m_Remapper.RemoveInstanceID(instanceID);
    if (object != nullptr)
        object->SetPersistent(false);
}

void PersistentManager::ReserveInstanceIDs()
{
    const ScopedLock lock(m_Mutex);
    m_Remapper.RaiseHighestInstanceID(kHighestReservedInstanceID);
    ReserveLowInstanceIDs();
}

bool PersistentManager::UnmapFile(std::string_view path)
{
    const ScopedLock lock(m_Mutex);
    // Asked without creating, so that an unknown path adds no entry. Only the mapping of IDs is
    // dropped here; the file's stream is left as it is.
    const FileIndex file = PathIndex(path, false);
    m_Remapper.RemoveFile(file);
    return file != kNoFileIndex;
}

void PersistentManager::GetLoadedInstanceIDsAtPath(std::string_view path, std::set<InstanceID>& out)
{
    const ScopedLock lock(m_Mutex);
    for (const InstanceID instanceID : m_Remapper.GetInstanceIDsOfFile(PathIndex(path, false)))
    {
        if (FindObjectInMemoryLocked(instanceID) != nullptr)
            out.insert(instanceID);
    }
}

FileIDAndPathID PersistentManager::InstanceIDToLocalReference(InstanceID instanceID)
{
    const std::optional<ObjectLocation> location = m_Remapper.InstanceIDToFileAndPathID(instanceID);
    if (!location || m_ActiveFiles.empty())
        return {};
    Stream& active = m_Streams[m_ActiveFiles.back()];
    // The first reference to another file adds that file to the active file's externals and
    // records the new file ID. Later references to it find the recorded ID, so a file is not
    // appended once per reference.
    if (!active.fileIDs.contains(location->file))
    {
        const std::int32_t fileID = active.file->AppendExternal(ReferenceForIndex(location->file));
        AddToNameSpace(m_ActiveFiles.back(), fileID, location->file);
    }
    return {active.fileIDs.at(location->file), location->pathID};
}

InstanceID PersistentManager::LocalReferenceToInstanceID(FileIDAndPathID reference)
{
    // A path ID of 0 means no object. Without an active file the file ID has no meaning, so that
    // gives no object either.
    if (reference.pathID == 0 || m_ActiveFiles.empty())
        return kNoInstanceID;
    const auto& fileIndices = m_Streams[m_ActiveFiles.back()].fileIndices;
    const auto target = fileIndices.find(reference.fileID);
    if (target == fileIndices.end())
        return kNoInstanceID;
    // The target need not be loaded: it gets an ID now and can be loaded by that ID later.
    return m_Remapper.GetOrCreateInstanceID({target->second, reference.pathID});
}

std::optional<ObjectLocation> PersistentManager::LocateInOpenFile(InstanceID instanceID)
{
    const std::optional<ObjectLocation> location = m_Remapper.InstanceIDToFileAndPathID(instanceID);
    // A location is answered only when its file could be had, so callers use m_Streams[file].file
    // without checking it for null.
    return location && OpenFileAtIndex(location->file) != nullptr ? location : std::nullopt;
}

void PersistentManager::ReadAt(ObjectLocation location, InstanceID instanceID, ObjectCreationMode mode, Object*& object)
{
    const ActiveFileScope scope(*this, location.file);
    // IDs are preallocated by ReadFileOnThread for a level, so a level's objects are not
    // persistent while assets are.
    const bool isPersistent = !m_Remapper.IsPreallocated(instanceID);
    m_Streams[location.file].file->ReadObject(location.pathID, instanceID, mode, isPersistent, object);
    // Looked up again: reading the object's references may have added files to the table.
    Stream& stream = m_Streams[location.file];
    // The flag on the stream keeps further damaged objects from reporting the same stream again.
    if (stream.file != nullptr && stream.file->HasDamagedObjects() && !stream.isDamaged)
    {
        stream.isDamaged = true;
        // Streams opened by name (a bundle's files, in memory or from the cache) are judged by those who opened them;
        // only a file opened from its path is the listener's.
        const bool isExplicit = stream.file->IsMemoryStream() || stream.file->IsKept();
        if (m_DamagedFileListener && !isExplicit)
            m_DamagedFileListener(GetRealPath(PathForIndex(location.file)), "damaged");
    }
}

Object* PersistentManager::LoadObject(InstanceID instanceID)
{
    const ScopedLock lock(m_Mutex);
    if (const std::optional<ThreadedObjectRecord> record = m_ThreadedObjects.Find(instanceID))
    {
        if (record->isCompleted)
        {
            Integrate(m_ThreadedObjects.Take(instanceID));
            // Looked up by ID rather than returned from the record: the record may hold no object,
            // and waking may have destroyed the one it held.
            return FindObjectInMemory(instanceID);
        }
        LogError("Internal thread activation error. Activating object that has not been fully thread loaded.");
    }

    // A second object under one ID could never be reached or destroyed.
    Object* object = FindObjectInMemory(instanceID);
    if (object != nullptr)
        return object;
    if (const std::optional<ObjectLocation> location = LocateInOpenFile(instanceID))
        ReadAt(*location, instanceID, ObjectCreationMode::Default, object);
    return object != nullptr ? WakeLoadedObject(*object, LoadMode::FromFile) : nullptr;
}

bool PersistentManager::ReloadFromDisk(Object& object)
{
    const ScopedLock lock(m_Mutex);
    const std::optional<ObjectLocation> location = m_Remapper.InstanceIDToFileAndPathID(object.GetInstanceID());
    if (!location)
    {
        LogError("Trying to reload asset from disk that is not stored on disk");
        return false;
    }
    const SerializedFile* file = OpenFileAtIndex(location->file);
    if (file == nullptr || !file->HasLiveObject(location->pathID))
    {
        LogError("Trying to reload asset but can't find object on disk");
        return false;
    }
    // The existing object is passed in, where LoadObject passes null to get a new one. The same
    // object is then woken, so its ID and address stay as they were.
    Object* target = &object;
    ReadAt(*location, object.GetInstanceID(), ObjectCreationMode::Default, target);
    WakeLoadedObject(object, LoadMode::FromFile);
    return true;
}

Object* PersistentManager::ReadIntoQueue(InstanceID instanceID, ObjectLocation location)
{
    // The reference is held while ReadAt may lead to further loads that begin records of their
    // own, so the table must not move its records when it grows.
    ThreadedObjectRecord& record = m_ThreadedObjects.Begin(instanceID);
    ReadAt(location, instanceID, ObjectCreationMode::FromLoadingThread, record.object);
    Object* object = record.object;
    if (object != nullptr)
        object->OnLoadedThreaded();
    // Comes last, and also when no object was made: LoadObject integrates only completed records,
    // so OnLoadedThreaded has to be finished by then.
    m_ThreadedObjects.Complete(record);
    return object;
}

Object* PersistentManager::LoadObjectFromOtherThread(InstanceID instanceID)
{
    const ScopedLock lock(m_Mutex);
    // The record may be unfinished. If A refers to B and B back to A, the request for A made while
    // A is being read gets the object from its record, and A is not read twice.
    if (const std::optional<ThreadedObjectRecord> record = m_ThreadedObjects.Find(instanceID))
        return record->object;
    // The main thread may have loaded it while this one waited for the mutex.
    if (Object* object = FindObjectInMemoryLocked(instanceID))
        return object;
    const std::optional<ObjectLocation> location = LocateInOpenFile(instanceID);
    if (!location)
        return nullptr;
    m_ThreadedObjects.AddToLoadingSet(instanceID);
    return ReadIntoQueue(instanceID, *location);
}

void PersistentManager::FilterLoaded(std::span<InstanceID> instanceIDs)
{
    // Entries are overwritten with kNoInstanceID, not removed, so the length and order stay. This
    // pass covers the objects still queued; the one below covers those in the registry.
    std::ranges::replace_if(
        instanceIDs, [this](InstanceID instanceID) { return IsThreadLoaded(instanceID); }, kNoInstanceID);
    const ObjectRegistryLock lock;
    FilterLoadedInstanceIDs(instanceIDs);
}

void PersistentManager::ReadBatch(std::span<const InstanceID> instanceIDs, LoadProgress& progress)
{
    for (const InstanceID instanceID : instanceIDs)
    {
        // An earlier object may have asked for this one, or the list may name it twice.
        if (!IsThreadLoaded(instanceID))
        {
            if (const std::optional<ObjectLocation> location = LocateInOpenFile(instanceID))
                ReadIntoQueue(instanceID, *location);
        }
        // Also counts IDs that were filtered out or could not be located, or the progress would
        // stop short. With a maximum of 0.9 and 4 items, it stands at 0.675 after the third.
        progress.Advance(1);
    }
    m_ThreadedObjects.ClearLoadingSet();
}

void PersistentManager::ReadObjectsOnThread(std::span<const InstanceID> instanceIDs, LoadProgress& progress)
{
    const ScopedLock lock(m_Mutex);
    // A copy, because FilterLoaded overwrites entries and the caller's list is read-only.
    std::vector<InstanceID> wanted(instanceIDs.begin(), instanceIDs.end());
    FilterLoaded(wanted);
    ReadBatch(wanted, progress);
}

std::vector<InstanceID> PersistentManager::ReadFileOnThread(std::string_view path,
                                                            std::optional<std::vector<PathID>> pathIDs, ReadAs readAs,
                                                            LoadProgress& progress)
{
    const ScopedLock lock(m_Mutex);
    const FileIndex index = PathIndex(path, true);
    const SerializedFile* file = OpenFileAtIndex(index);
    if (file == nullptr)
        return {};
    if (!pathIDs)
    {
        // No list means every live object in the file. Their number is known only now that the
        // file is open, so the progress total grows here.
        file->CollectLivePathIDs(pathIDs.emplace());
        progress.AddToTotal(pathIDs->size());
    }

    if (readAs == ReadAs::Level)
    {
        // An empty list has no minimum or maximum, so a single 0 takes its place. For the path IDs
        // 3, 1 and 7 this gives 1 and 7.
        const auto [lowest, highest] = std::ranges::minmax(pathIDs->empty() ? std::vector<PathID>{0} : *pathIDs);
        // Reserved before the IDs are asked for below. A negative path ID, or a range the remapper
        // refuses, ends the load before any object is read.
        if (lowest < 0 || !m_Remapper.Preallocate(index, highest))
        {
            LogError("The level '" + std::string(path) + "' can't be loaded because its path IDs are out of range.");
            return {};
        }
    }

    std::vector<InstanceID> instanceIDs;
    instanceIDs.reserve(pathIDs->size());
    for (const PathID pathID : *pathIDs)
        instanceIDs.push_back(m_Remapper.GetOrCreateInstanceID({index, pathID}));
    // Assets that are already loaded therefore appear as kNoInstanceID in the returned list. A
    // level's IDs are not filtered.
    if (readAs == ReadAs::Assets)
        FilterLoaded(instanceIDs);

    ReadBatch(instanceIDs, progress);
    // Only after the batch: ReadAt asks about preallocation for each object, and would make the
    // level's objects persistent if it were cleared earlier.
    m_Remapper.ClearPreallocation();
    return instanceIDs;
}

void PersistentManager::AwakeThreadLoadedObjects(double timeBudgetSeconds)
{
    const double start = GetRealtimeSinceStartup();
    while (m_ThreadedObjects.IntegrateNext(Integrate))
    {
        // Checked after each object, so a ready object is integrated even on a budget of 0, and
        // the budget can be overrun by one object. With 0.01 s and objects of 4 ms each, the third
        // is the last.
        if (GetRealtimeSinceStartup() - start > timeBudgetSeconds)
            return;
    }
}

void PersistentManager::TakeThreadLoadedObjects(LoadedObjectLists& lists)
{
    // Empties the queue without registering or waking anything; both are left to whoever receives
    // the lists.
    const std::vector<Object*> objects = m_ThreadedObjects.TakeAll();
    lists.Reserve(objects.size());
    for (Object* object : objects)
        lists.Add(*object);
}

void PersistentManager::IntegrateAllLoadedObjects()
{
    LoadedObjectLists lists(MemoryLabel::Serialization);
    TakeThreadLoadedObjects(lists);
    // All objects are registered before the first is checked or woken, so that their callbacks can
    // find one another by ID. Integrate does this for one object at a time.
    lists.RegisterLoadedObjectLists();
    lists.CheckConsistency();
    lists.AwakeByInstanceID(LoadMode::LevelLoad);
}

void PersistentManager::AssignLocation(InstanceID instanceID, std::string_view path, PathID pathID)
{
    const ScopedLock lock(m_Mutex);
    // References written by WriteFile are resolved through these locations, so an object needs its
    // location before another object that refers to it is written.
    m_Remapper.Insert(instanceID, {PathIndex(path, true), pathID});
}

std::vector<ExternalReference> PersistentManager::WriteFile(std::string_view path,
                                                            const std::function<void()>& writeObjects)
{
    const ScopedLock lock(m_Mutex);
    const FileIndex index = PathIndex(path, true);
    // An empty file takes the path's stream, so that references written by the callback have a
    // table of externals to go into.
    RegisterFileReferences(index, std::make_unique<SerializedFile>());
    const ActiveFileScope scope(*this, index);
    writeObjects();
    // Leaves the path's stream empty and lets the file go at the end of this statement. Only its
    // list of externals, gathered while the callback wrote references, is handed back.
    return std::exchange(m_Streams[index], {}).file->GetExternals();
}
