/*
 * Keeps one process-wide map from key to record, guarded by a single mutex. Registering tries an
 * insert and, on a clash, logs both call sites; unregistering erases the key, after which it can
 * be registered afresh.
 */
#include "Core/Memory/ExternalAllocations.h"

#include "Core/Log/Log.h"
#include "Core/Memory/LabelledAllocator.h"
#include "Core/Text/Format.h"
#include "Core/Threads/Mutex.h"

#include <map>
#include <optional>

namespace
{
constexpr int kDuplicateLine = 1189;

struct Record
{
    std::size_t size;
    const void* owner;
    AllocationSite site;
};

using RecordMap = std::map<std::uintptr_t, Record, std::less<>,
                           LabelledAllocator<std::pair<const std::uintptr_t, Record>, MemoryLabel::MemoryProfiler>>;

Mutex s_Mutex;

// Never destroyed, since static objects may unregister their memory at exit.
RecordMap& GetRecords()
{
    static RecordMap* const s_Records = new RecordMap;
    return *s_Records;
}

// Answers the record that was there first, if any.
std::optional<Record> TryInsert(std::uintptr_t key, const Record& record)
{
    const ScopedLock lock(s_Mutex);
    // try_emplace leaves an existing record as it is.
    const auto [entry, isNew] = GetRecords().try_emplace(key, record);
    // Answers a copy, since another thread may erase the entry once the lock is gone.
    return isNew ? std::nullopt : std::optional(entry->second);
}
} // namespace

void RegisterExternalAllocation(std::uintptr_t key, std::size_t size, const void* owner, AllocationSite site)
{
    const auto* address = reinterpret_cast<const void*>(key);
    const std::optional<Record> first = TryInsert(key, {size, owner ? owner : address, site});
    if (!first)
        return;
    // Logged after TryInsert has released the mutex, so other threads do not wait on the log.
    LogMessage(Format("allocation 0x%p already registered @ %s:l%d size %zu; now calling from %s:l%d size %zu?",
                      address, first->site.file, first->site.line, first->size, site.file, site.line, size),
               0, "", kDuplicateLine, LogMode::Error);
}

void UnregisterExternalAllocation(std::uintptr_t key)
{
    if (key == 0)
        return;
    const ScopedLock lock(s_Mutex);
    // Erasing a key that is not registered does nothing.
    GetRecords().erase(key);
}
