/*
 * Hands out instance IDs in steps of two from a rising counter and keeps two maps that mirror each
 * other, one for each direction. One file at a time can instead have a preallocated range, where
 * the ID is computed from the path ID and neither map is touched. Both lookups therefore try the
 * range before the maps.
 */
#include "Assets/Files/Remapper.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr std::int64_t kInstanceIDStep = 2;
}

// With a highest ID of 10 and a count of 3, it answers 12 and raises the highest to 16. The sum is
// made in 64 bits so that running out is noticed, and the counter then stays unchanged.
InstanceID Remapper::TakeInstanceIDs(std::int64_t count)
{
    const std::int64_t last = m_HighestInstanceID + count * kInstanceIDStep;
    if (last > std::numeric_limits<InstanceID>::max())
        return kNoInstanceID;
    const auto first = static_cast<InstanceID>(m_HighestInstanceID + kInstanceIDStep);
    m_HighestInstanceID = static_cast<InstanceID>(last);
    return first;
}

InstanceID Remapper::GetOrCreateInstanceID(ObjectLocation location)
{
    // Must come first: with no preallocation the range's file is kNoFileIndex too, and would
    // match.
    if (location.file == kNoFileIndex)
        return kNoInstanceID;
    if (location.file == m_Preallocated.file)
    {
        // In a range from 100 to 108, path ID 3 gives 106, while path ID 5 gives 110 and so no ID.
        const std::int64_t instanceID = m_Preallocated.first + location.pathID * kInstanceIDStep;
        const bool isInRange = location.pathID >= 0 && instanceID <= m_Preallocated.last;
        return isInRange ? static_cast<InstanceID>(instanceID) : kNoInstanceID;
    }
    if (const auto known = m_InstanceIDs.find(location); known != m_InstanceIDs.end())
        return known->second;

    const InstanceID instanceID = TakeInstanceIDs(1);
    if (instanceID != kNoInstanceID)
        Insert(instanceID, location);
    return instanceID;
}

std::optional<ObjectLocation> Remapper::InstanceIDToFileAndPathID(InstanceID instanceID) const
{
    if (IsPreallocated(instanceID))
    {
        const auto pathID = static_cast<PathID>((instanceID - m_Preallocated.first) / kInstanceIDStep);
        return ObjectLocation{m_Preallocated.file, pathID};
    }
    const auto known = m_Locations.find(instanceID);
    return known != m_Locations.end() ? std::optional(known->second) : std::nullopt;
}

void Remapper::Insert(InstanceID instanceID, ObjectLocation location)
{
    // emplace keeps an existing entry, so a key that is already mapped would leave the two maps
    // disagreeing.
    m_InstanceIDs.emplace(location, instanceID);
    m_Locations.emplace(instanceID, location);
}

void Remapper::RemoveInstanceID(InstanceID instanceID)
{
    if (const auto known = m_Locations.find(instanceID); known != m_Locations.end())
    {
        // Goes first, because the location is read from the entry that the next line frees.
        m_InstanceIDs.erase(known->second);
        m_Locations.erase(known);
    }
}

std::vector<InstanceID> Remapper::GetInstanceIDsOfFile(FileIndex file) const
{
    std::vector<InstanceID> instanceIDs;
    // Locations sort by file, then path ID, so a file's entries lie side by side from here.
    auto entry = m_InstanceIDs.lower_bound(ObjectLocation{file, std::numeric_limits<PathID>::min()});
    for (; entry != m_InstanceIDs.end() && entry->first.file == file; ++entry)
        instanceIDs.push_back(entry->second);
    return instanceIDs;
}

void Remapper::RemoveFile(FileIndex file)
{
    // Walks a copy, since each removal erases from the map that the list came from.
    for (const InstanceID instanceID : GetInstanceIDsOfFile(file))
        RemoveInstanceID(instanceID);
}

bool Remapper::Preallocate(FileIndex file, PathID highestPathID)
{
    const InstanceID first = TakeInstanceIDs(std::int64_t{std::max(highestPathID, 0)} + 1);
    if (first == kNoInstanceID)
        return false;
    m_Preallocated = {file, first, m_HighestInstanceID};
    return true;
}

bool Remapper::IsPreallocated(InstanceID instanceID) const
{
    return m_Preallocated.file != kNoFileIndex && instanceID >= m_Preallocated.first &&
           instanceID <= m_Preallocated.last;
}

void Remapper::RaiseHighestInstanceID(InstanceID atLeast)
{
    // New IDs take their parity from this value, so an odd one would make them odd.
    m_HighestInstanceID = std::max(m_HighestInstanceID, atLeast);
}
