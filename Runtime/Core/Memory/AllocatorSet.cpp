#include "Core/Memory/AllocatorSet.h"

#include "Core/Threads/Thread.h"

#include <algorithm>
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
    m_LabelTable.fill(&m_Fallback);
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
    BaseAllocator* allocator = m_LabelTable[IndexOf(label)];
    const bool lacksStack = allocator == &m_Temporary && !m_Temporary.IsAvailableOnThisThread();
    return lacksStack ? m_LabelTable[IndexOf(MemoryLabel::Default)] : allocator;
}

BaseAllocator* AllocatorSet::BeginRequest(MemoryLabel label)
{
    BaseAllocator* allocator = AllocatorForLabel(label);
    if (allocator != &m_Temporary && m_DeferredFrees.IsPending() && Thread::IsMainThread())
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
    return m_NewDelete.GetPtrSize(block);
}

void AllocatorSet::DeallocateStray(void* block, MemoryLabel label)
{
    // A worker's block cannot wait for the main thread: the worker and its stack might be gone by then.
    if (m_Stacks.HandBackToWorker(block))
        return;
    if (m_Phase == Phase::Running && !Thread::IsMainThread() && !m_Fallback.Contains(block))
        m_DeferredFrees.Push(block, label);
    else
        DeallocateUnlabelled(block);
}

bool AllocatorSet::IsEngineBlock(const void* block)
{
    return Get().FindOwner(block) || Get().m_Stacks.FindBlockSize(block);
}

// Blocks made before this stay in the fallback heap, where the search for their owner finds them.
void AllocatorSet::InitializeDefaultAllocators()
{
    using enum MemoryLabel;
    const auto separator = m_LabelTable.begin() + IndexOf(MemLabelSeperator);
    std::fill(m_LabelTable.begin(), separator, &m_Default);
    std::fill(separator, m_LabelTable.end(), &m_Temporary);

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
    m_LabelTable.fill(&m_Fallback);
    m_Phase = Phase::ShutDown;
}

void AllocatorSet::Route(std::initializer_list<MemoryLabel> labels, BaseAllocator& allocator)
{
    for (const MemoryLabel label : labels)
        m_LabelTable[IndexOf(label)] = &allocator;
}

// Null for a block of the C library or of another thread's stack.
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
        m_NewDelete.Deallocate(block);
}
