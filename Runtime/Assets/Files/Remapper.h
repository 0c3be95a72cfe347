// Gives every stored object, named by file and path ID, a positive even instance ID, and finds the way back. A mapping
// lasts until it is removed, whether or not its file is open. Guarded by the persistent manager's main mutex.
#pragma once

#include "Assets/Files/SerializedFileMetadata.h"
#include "Core/Memory/PoolAllocator.h"
#include "Objects/InstanceID.h"

#include <compare>
#include <map>

// The number that a path gets when it is first seen, for the rest of the run.
using FileIndex = std::int32_t;

inline constexpr FileIndex kNoFileIndex = -1;

struct ObjectLocation
{
    FileIndex file = kNoFileIndex;
    PathID pathID = 0;

    auto operator<=>(const ObjectLocation&) const = default;
};

class Remapper
{
public:
    // kNoInstanceID without a file, outside a preallocated file's range, and when the IDs have run out.
    InstanceID GetOrCreateInstanceID(ObjectLocation location);
    std::optional<ObjectLocation> InstanceIDToFileAndPathID(InstanceID instanceID) const;

    // Neither the ID nor the location may be mapped already.
    void Insert(InstanceID instanceID, ObjectLocation location);
    void RemoveInstanceID(InstanceID instanceID);
    std::vector<InstanceID> GetInstanceIDsOfFile(FileIndex file) const;
    void RemoveFile(FileIndex file);

    // Until ClearPreallocation, the file's path IDs from 0 to `highestPathID` have fresh instance IDs that are
    // computed, not stored. Fails when that many are not left.
    bool Preallocate(FileIndex file, PathID highestPathID);
    void ClearPreallocation() { m_Preallocated = {}; }
    bool IsPreallocated(InstanceID instanceID) const;

    void RaiseHighestInstanceID(InstanceID atLeast);

private:
    template <class Key, class Value>
    using PooledMap = std::map<Key, Value, std::less<>, PoolAllocator<std::pair<const Key, Value>>>;

    struct Range
    {
        FileIndex file = kNoFileIndex;
        InstanceID first = kNoInstanceID;
        InstanceID last = kNoInstanceID;
    };

    // Answers the first of `count` new IDs.
    InstanceID TakeInstanceIDs(std::int64_t count);

    PooledMap<ObjectLocation, InstanceID> m_InstanceIDs;
    PooledMap<InstanceID, ObjectLocation> m_Locations;
    InstanceID m_HighestInstanceID = kNoInstanceID;
    Range m_Preallocated;
};
