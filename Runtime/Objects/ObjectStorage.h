// What the object model needs of the store that keeps objects in serialized files. The persistent
// manager implements it. While none is connected no object can be loaded and none is in a file.
// Connect it on the main thread before any other thread runs; it must outlive the connection.
#pragma once

#include "Objects/InstanceID.h"

class Object;

enum class UnpersistMode
{
    KeepInFile = 0,
    RemoveFromFile = 1,
};

class ObjectStorage
{
public:
    virtual ~ObjectStorage() = default;

    // Reads and registers the object of a positive ID; null when no open file has it. Main thread only.
    virtual Object* LoadObject(InstanceID instanceID) = 0;

    // Reads the object on the calling thread. It stays unregistered until the main thread integrates it.
    virtual Object* LoadObjectFromOtherThread(InstanceID instanceID) = 0;

    // Whether the object is in memory or could be loaded.
    virtual bool CanLoadObject(InstanceID instanceID) = 0;

    // Forgets which file the ID belongs to and clears the object's persistent flag.
    virtual void MakeObjectUnpersistent(InstanceID instanceID, UnpersistMode mode) = 0;

    // Both conversions are relative to the file being written or read.
    virtual FileIDAndPathID InstanceIDToLocalReference(InstanceID instanceID) = 0;
    virtual InstanceID LocalReferenceToInstanceID(FileIDAndPathID location) = 0;
};

// Null while nothing is connected.
ObjectStorage* GetObjectStorage();
void SetObjectStorage(ObjectStorage* storage);
