#include "Core/Memory/MemoryManager.h"

#include "Core/Log/Console.h"
#include "Core/Log/Log.h"
#include "Core/Memory/AllocatorSet.h"
#include "Core/Memory/Sizes.h"
#include "Core/Text/Format.h"
#include "Core/Threads/NestingDepth.h"

#include <algorithm>
#include <cstring>
#include <new>

// Defined beside the program's operator new and delete; naming it links them in.
extern const bool g_HasEngineOperatorNew;

namespace
{
[[gnu::used]] const bool* const s_OperatorNew = &g_HasEngineOperatorNew;

constexpr int kOutOfMemoryLine = 895;

std::size_t RaiseAlignment(std::size_t alignment)
{
    return RoundUpToMultiple(std::max(alignment, kDefaultMemoryAlignment), kDefaultMemoryAlignment);
}

// The text is built with operator new, which goes through the manager too: a failure while a report is made on the
// same thread is not reported again, and a report that finds no memory for its text is dropped, or a memory that has
// run out would report without end.
void ReportOutOfMemory(std::size_t size, std::size_t alignment, MemoryLabel label, AllocationSite site)
{
    thread_local bool s_IsReporting = false;
    if (s_IsReporting)
        return;
    s_IsReporting = true;
    try
    {
        std::string text = "Could not allocate memory: System out of memory!\n";
        text += Format("Trying to allocate: %zuB with %zu alignment. MemoryLabel: %s\n", size, alignment,
                       GetMemoryLabelName(label));
        text += Format("Allocation happend at: Line:%d in %s\n", site.line, site.file);
        MemoryManager::PrintMemoryOverview(text);

        PrintConsole("%s", text.c_str());
        LogMessage(text, 0, "", kOutOfMemoryLine, LogMode::Error | LogMode::Fatal | LogMode::Defect);
    }
    catch (const std::bad_alloc&)
    {
    }
    s_IsReporting = false;
}

void* MoveStrayBlock(void* block, std::size_t size, std::size_t alignment, BaseAllocator& target, MemoryLabel label)
{
    void* moved = target.Allocate(size, alignment);
    if (!moved)
        return nullptr;
    AllocatorSet& allocators = AllocatorSet::Get();
    std::memcpy(moved, block, std::min(size, allocators.GetStrayBlockSize(block)));
    allocators.DeallocateStray(block, label);
    return moved;
}

// The requests being served on this thread. The blocks that other threads left for the main thread are freed
// only at the start of an outermost one: a request made while another is served (an allocator's own container
// growing, or a block of the C++ library freed halfway through an allocator's change) would otherwise hand a block to
// an allocator that is in no state to take it.
using RequestScope = NestingDepth<struct ServedRequests>;

void* Serve(void* block, std::size_t size, std::size_t alignment, MemoryLabel label)
{
    const RequestScope scope;
    BaseAllocator* allocator = AllocatorSet::Get().BeginRequest(label, RequestScope::Get() == 1);
    if (!allocator)
        return nullptr;
    if (!block)
        return allocator->Allocate(size, alignment);
    if (allocator->Contains(block))
        return allocator->Reallocate(block, size, alignment);
    return MoveStrayBlock(block, size, alignment, *allocator, label);
}
} // namespace

void* MemoryManager::AllocateDefaultAligned(std::size_t size, MemoryLabel label, AllocationSite site)
{
    return AllocateAligned(size, kDefaultMemoryAlignment, label, AllocateOptions::None, site);
}

void* MemoryManager::AllocateAligned(std::size_t size, std::size_t alignment, MemoryLabel label,
                                     AllocateOptions options, AllocationSite site)
{
    return ReallocateAligned(nullptr, size, alignment, label, options, site);
}

void* MemoryManager::AllocateZeroed(std::size_t count, std::size_t size, std::size_t alignment, MemoryLabel label,
                                    AllocateOptions options, AllocationSite site)
{
    const std::size_t bytes = SaturatingMultiply(count, size);
    void* block = AllocateAligned(bytes, alignment, label, options, site);
    if (block)
        std::memset(block, 0, bytes);
    return block;
}

void* MemoryManager::ReallocateAligned(void* block, std::size_t size, std::size_t alignment, MemoryLabel label,
                                       AllocateOptions options, AllocationSite site)
{
    alignment = RaiseAlignment(alignment);
    void* result = Serve(block, size, alignment, label);
    if (!result && options != AllocateOptions::MayFail)
        ReportOutOfMemory(size, alignment, label, site);
    return result;
}

void MemoryManager::DeallocateLabelled(void* block, MemoryLabel label)
{
    if (!block)
        return;
    const RequestScope scope;
    AllocatorSet& allocators = AllocatorSet::Get();
    BaseAllocator* allocator = allocators.BeginRequest(label, RequestScope::Get() == 1);
    if (allocator && allocator->Contains(block))
        allocator->Deallocate(block);
    else
        allocators.DeallocateStray(block, label);
}

void MemoryManager::ThreadInitialize()
{
    AllocatorSet::Get().ThreadInitialize();
}

void MemoryManager::ThreadCleanup()
{
    AllocatorSet::Get().ThreadCleanup();
}

void MemoryManager::ReleaseDeferredFrees()
{
    AllocatorSet::Get().ReleaseDeferredFrees();
}

BaseAllocator* MemoryManager::AllocatorForLabel(MemoryLabel label)
{
    return AllocatorSet::Get().AllocatorForLabel(label);
}

void MemoryManager::PrintMemoryOverview(std::string& text)
{
    text += "Memory overview\n\n";
    for (const BaseAllocator* allocator : AllocatorSet::Get().GetRegistry())
    {
        text += Format("\n[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", allocator->GetName(),
                       allocator->GetAllocatedMemorySize(), allocator->GetPeakAllocatedMemorySize(),
                       allocator->GetReservedSize());
    }
}

std::size_t MemoryManager::GetTotalAllocatedMemory()
{
    std::size_t total = 0;
    for (const BaseAllocator* allocator : AllocatorSet::Get().GetRegistry())
        total += allocator->GetAllocatedMemorySize();
    return total;
}
