// The entry points for labelled memory. Each request goes to the allocator that serves its label. Blocks are at least
// 16-byte aligned and may be freed on any thread and under any label; a failure is reported and answered with null.
// All of it works before start-up and after shutdown too, from a fallback heap.
//
// A block under a temporary label comes from the calling thread's stack. Another thread may free it, also after the
// thread that made it has ended: that thread's stack stays until its last block is freed.
// Prefer the owning types (LabelledPtr, dynamic_array, LabelledAllocator) to calling these by hand.
#pragma once

#include "Core/Memory/MemoryLabel.h"

#include <cstddef>
#include <string>

class BaseAllocator;

inline constexpr std::size_t kDefaultMemoryAlignment = 16;

enum class AllocateOptions
{
    None = 0,
    MayFail = 1 // A failure is not reported.
};

// Where a request was made; only ever printed in reports.
struct AllocationSite
{
    const char* file = "";
    int line = 0;
};

class MemoryManager
{
public:
    static void* AllocateDefaultAligned(std::size_t size, MemoryLabel label, AllocationSite site = {});
    static void* AllocateAligned(std::size_t size, std::size_t alignment, MemoryLabel label,
                                 AllocateOptions options = AllocateOptions::None, AllocationSite site = {});
    static void* AllocateZeroed(std::size_t count, std::size_t size, std::size_t alignment, MemoryLabel label,
                                AllocateOptions options = AllocateOptions::None, AllocationSite site = {});
    // When this answers null, the old block is untouched and still the caller's.
    static void* ReallocateAligned(void* block, std::size_t size, std::size_t alignment, MemoryLabel label,
                                   AllocateOptions options = AllocateOptions::None, AllocationSite site = {});
    static void DeallocateLabelled(void* block, MemoryLabel label);

    // Gives the calling thread its stack for temporaries. The main thread's first call creates the default allocators.
    static void ThreadInitialize();
    // Releases the calling thread's stack. On the main thread, once the others have ended, it is the last step of
    // shutdown: every label goes back to the fallback heap for good.
    static void ThreadCleanup();
    // Frees what other threads have queued for the main thread, and the queue's storage. Main thread only.
    static void ReleaseDeferredFrees();

    // The allocator that serves `label` on the calling thread; null for a number that is no label.
    static BaseAllocator* AllocatorForLabel(MemoryLabel label);
    // Appends the used, peak and reserved bytes of each allocator to `text`.
    static void PrintMemoryOverview(std::string& text);
    // The bytes in use under every label, over all allocators.
    static std::size_t GetTotalAllocatedMemory();

    MemoryManager() = delete;
};
