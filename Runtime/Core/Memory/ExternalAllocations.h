// A record of memory that the engine holds outside its allocators, such as the graphics driver's buffers. It exists to
// catch the same memory being registered twice. A key is an address or a handle. Any thread.
#pragma once

#include "Core/Memory/MemoryManager.h"

#include <cstdint>

// Logs an error and keeps the first record when `key` is registered already. `site.file` must outlive the record.
void RegisterExternalAllocation(std::uintptr_t key, std::size_t size, const void* owner, AllocationSite site = {});
void UnregisterExternalAllocation(std::uintptr_t key);
