#include "Core/Memory/AllocatorSet.h"

#include "Core/Threads/Thread.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace
{
constexpr std::size_t kFallbackPoolSize = 1024 * 1024;
constexpr std::size_t kNoSmallPools = 0;

constexpr std::uint32_t IndexOf(MemoryLabel label)
{
    return static_cast<std::uint32_t>(label);
}
} // namespace

AllocatorSet& AllocatorSet::Get()
{
    alignas(AllocatorSet) static std::byte s_Arena[sizeof(AllocatorSet)];
    static AllocatorSet* const s_Instance = new (s_Arena) AllocatorSet;
    return *s_Instance;
}

AllocatorSet::AllocatorSet() : m_Fallback(kFallbackPoolSize, kNoSmallPools, "ALLOC_FALLBACK")
{
    RouteRange(0, kMemoryLabelCount, m_Fallback);
}

void AllocatorSet::ThreadInitialize()
{
    if (Thread::IsMainThread() && m_Phase == Phase::BeforeStartUp)
        InitializeDefaultAllocators();
    if (m_Phase == Phase::Running && !m_Temporary.IsAvailableOnThisThread())
        m_Temporary.ThreadInitialize(&m_Stacks.CreateForThisThread(m_Temporary.GetName()));
}

void AllocatorSet::ThreadCleanup()
{
    if (Thread::IsMainThread())
    {
        ShutDown();
    }
    else if (m_Temporary.IsAvailableOnThisThread())
    {
        m_Temporary.ThreadCleanup();
        m_Stacks.DestroyForThisThread();
    }
}

BaseAllocator* AllocatorSet::AllocatorForLabel(MemoryLabel label) const
{
    if (IndexOf(label) >= kMemoryLabelCount)
        return nullptr;
    BaseAllocator* allocator = m_LabelTable[IndexOf(label)].load(std::memory_order_relaxed);
    const bool lacksStack = allocator == &m_Temporary && !m_Temporary.IsAvailableOnThisThread();
    return lacksStack ? m_LabelTable[IndexOf(MemoryLabel::Default)].load(std::memory_order_relaxed) : allocator;
}

BaseAllocator* AllocatorSet::BeginRequest(MemoryLabel label, bool mayFreeDeferred)
{
    BaseAllocator* allocator = AllocatorForLabel(label);
    if (mayFreeDeferred && allocator != &m_Temporary && m_DeferredFrees.IsPending() && Thread::IsMainThread())
        m_DeferredFrees.Flush();
    return allocator;
}

std::span<BaseAllocator* const> AllocatorSet::GetRegistry() const
{
    return m_Phase == Phase::Running ? m_Registry : std::span<BaseAllocator* const>();
}

std::size_t AllocatorSet::GetStrayBlockSize(const void* block) const
{
    if (const BaseAllocator* owner = FindOwner(block))
        return owner->GetPtrSize(block);
    if (const std::optional<std::size_t> size = m_Stacks.FindBlockSize(block))
        return *size;
    return IphoneNewLabelAllocator::GetMallocSize(block);
}

void AllocatorSet::DeallocateStray(void* block, MemoryLabel label)
{
    // A worker's block cannot wait for the main thread: the worker and its stack might be gone by then.
    if (m_Stacks.HandBackToWorker(block))
        return;
    // Off the main thread a block that its label's allocator does not hold waits for the main thread (the main
    // thread's temporaries above all, which only it may touch), unless the fallback heap holds it. A second free of
    // one that still waits aborts at the thread that makes it.
    if (m_Phase == Phase::Running && !Thread::IsMainThread() && !m_Fallback.Contains(block))
        m_DeferredFrees.Push(block, label);
    else
        DeallocateUnlabelled(block);
}

// Blocks made before this stay in the fallback heap, where the search for their owner finds them.
void AllocatorSet::InitializeDefaultAllocators()
{
    using enum MemoryLabel;
    RouteRange(0, IndexOf(MemLabelSeperator), m_Default);
    RouteRange(IndexOf(MemLabelSeperator), kMemoryLabelCount, m_Temporary);

    Route({StaticString}, m_Fallback);
    Route({NewDelete}, m_NewDelete);
    Route({DynamicGeometry, VertexData, ImmediateGeometry, Geometry, BatchedGeometry, Texture}, m_Graphics);
    Route({BaseObject}, m_GameObject);
    Route({Profiler, MemoryProfiler, MemoryProfilerString}, m_Profiler);
    m_Phase = Phase::Running;
}

// The default allocators get no new requests, but static containers may still grow or free blocks of theirs.
void AllocatorSet::ShutDown()
{
    ReleaseDeferredFrees();
    RouteRange(0, kMemoryLabelCount, m_Fallback);
    m_Phase = Phase::ShutDown;
}

void AllocatorSet::Route(std::initializer_list<MemoryLabel> labels, BaseAllocator& allocator)
{
    for (const MemoryLabel label : labels)
        m_LabelTable[IndexOf(label)].store(&allocator, std::memory_order_relaxed);
}

void AllocatorSet::RouteRange(std::size_t first, std::size_t end, BaseAllocator& allocator)
{
    for (std::size_t index = first; index < end; ++index)
        m_LabelTable[index].store(&allocator, std::memory_order_relaxed);
}

// Null for a block of the C library or of another thread's stack. The blocks of operator new are found after shutdown
// too, so that static objects destroyed at exit still give theirs back.
BaseAllocator* AllocatorSet::FindOwner(const void* block) const
{
    for (BaseAllocator* allocator : m_OwnerSearchOrder)
    {
        if (allocator->IsAvailableOnThisThread() && allocator->Contains(block))
            return allocator;
    }
    return nullptr;
}

void AllocatorSet::DeallocateUnlabelled(void* block)
{
    if (BaseAllocator* owner = FindOwner(block))
        owner->Deallocate(block);
    else if (m_Phase != Phase::ShutDown)
        std::free(block);
}
