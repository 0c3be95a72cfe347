// The map from instance IDs to live objects. It exists between the runtime initialisers and their
// clean-up. The main thread reads it without the registry mutex; every change, and every read from
// another thread, holds the mutex, but for reads while the main thread waits in an
// ObjectRegistryReadsWhileMainWaits. Debug builds stop at a call that breaks this. A pointer found
// here is good until the object is destroyed, which any callback may do: keep the ID across such calls.
#pragma once

#include "Objects/ClassID.h"
#include "Objects/InstanceID.h"

#include <span>
#include <vector>

class Object;

// The live object, or else the one loaded from its file, or else null. The first is for the main thread.
Object* InstanceIDToObject(InstanceID instanceID);
Object* InstanceIDToObjectAnyThread(InstanceID instanceID);

// Never load. The first is for the main thread and for holders of the mutex.
Object* FindObjectInMemory(InstanceID instanceID);
Object* FindObjectInMemoryLocked(InstanceID instanceID);

// Null for an ID that is not positive.
Object* LoadPersistentObject(InstanceID instanceID);

// Convert references for the file being written or read. Whatever is in no file becomes zero.
FileIDAndPathID InstanceIDToFileIDAndPathID(InstanceID instanceID);
InstanceID FileIDAndPathIDToInstanceID(FileIDAndPathID location);

// Append every live object of the class or a descendant and answer how many there are; with a null
// `out` they only count. With `sorted` and at least one hit, all of `out` is sorted by instance ID.
int FindObjectsOfClass(ClassID classID, std::vector<Object*>* out, bool sorted = false);
int FindObjectIDsOfClass(ClassID classID, std::vector<InstanceID>* out, bool sorted = false);

// Tells the registry that these IDs will be looked up soon, so that their lookups can overlap.
void PrefetchInstanceIDs(std::span<const InstanceID> instanceIDs);

// Zeroes the IDs of the objects that are in memory.
void FilterLoadedInstanceIDs(std::span<InstanceID> instanceIDs);

// Makes later run-time IDs lie below -10000.
void ReserveLowInstanceIDs();

// The mutex is recursive.
void LockObjectRegistry();
void UnlockObjectRegistry();

// Lets other threads read the map without the mutex for a scope in which the main thread, its only writer, changes
// nothing: it hands jobs out and waits for them. Main thread only.
class ObjectRegistryReadsWhileMainWaits
{
public:
    ObjectRegistryReadsWhileMainWaits();
    ~ObjectRegistryReadsWhileMainWaits();

    ObjectRegistryReadsWhileMainWaits(const ObjectRegistryReadsWhileMainWaits&) = delete;
    ObjectRegistryReadsWhileMainWaits& operator=(const ObjectRegistryReadsWhileMainWaits&) = delete;
};

// Holds the registry mutex for a scope.
class ObjectRegistryLock
{
public:
    ObjectRegistryLock() { LockObjectRegistry(); }
    ~ObjectRegistryLock() { UnlockObjectRegistry(); }

    ObjectRegistryLock(const ObjectRegistryLock&) = delete;
    ObjectRegistryLock& operator=(const ObjectRegistryLock&) = delete;
};

// The changes that Object makes to the registry, with the mutex held.
class ObjectRegistry
{
    friend class Object;

    static InstanceID NextRuntimeInstanceID();

    // An ID that is in the map already keeps its object.
    static void Insert(Object& object);
    static void Erase(const Object& object);
};
