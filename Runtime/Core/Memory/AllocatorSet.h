// The memory manager's state: the allocators, which label goes to which, and who owns a given block. It lives in static
// storage from its first use until the process is gone, so it serves static constructors and destructors too.
// Only the main thread changes the routing, at start-up and shutdown; any thread may use it in between.
#pragma once

#include "Core/Memory/Allocators/DynamicHeapAllocator.h"
#include "Core/Memory/Allocators/IphoneNewLabelAllocator.h"
#include "Core/Memory/Allocators/LowLevelAllocator.h"
#include "Core/Memory/Allocators/TLSAllocator.h"
#include "Core/Memory/Allocators/VeltoDefaultAllocator.h"
#include "Core/Memory/DeferredFreeList.h"
#include "Core/Memory/MemoryLabel.h"
#include "Core/Memory/ThreadStacks.h"

#include <array>
#include <atomic>
#include <initializer_list>
#include <span>

class AllocatorSet
{
public:
    static AllocatorSet& Get();

    void ThreadInitialize();
    void ThreadCleanup();
    void ReleaseDeferredFrees() { m_DeferredFrees.FlushAndReleaseStorage(); }

    BaseAllocator* AllocatorForLabel(MemoryLabel label) const;
    // The same for a request that is about to be served; on the main thread the deferred frees run first when
    // `mayFreeDeferred` says that no other request is being served on it.
    BaseAllocator* BeginRequest(MemoryLabel label, bool mayFreeDeferred);
    // The default allocators; none before start-up and after shutdown.
    std::span<BaseAllocator* const> GetRegistry() const;

    // These two are for a block that its label's allocator does not hold. One that no allocator of the engine holds
    // is taken for the C library's. Another thread's free of such a block waits for the main thread, unless a worker's
    // stack or the fallback heap holds it.
    std::size_t GetStrayBlockSize(const void* block) const;
    void DeallocateStray(void* block, MemoryLabel label);

private:
    using DefaultAllocator = VeltoDefaultAllocator<LowLevelAllocator>;

    enum class Phase
    {
        BeforeStartUp,
        Running,
        ShutDown
    };

    AllocatorSet();

    void InitializeDefaultAllocators();
    void ShutDown();
    void Route(std::initializer_list<MemoryLabel> labels, BaseAllocator& allocator);
    void RouteRange(std::size_t first, std::size_t end, BaseAllocator& allocator);
    BaseAllocator* FindOwner(const void* block) const;
    void DeallocateUnlabelled(void* block);

    DynamicHeapAllocator<LowLevelAllocator> m_Fallback;
    TLSAllocator m_Temporary{"ALLOC_TEMP_THREAD"};
    DefaultAllocator m_Default{"ALLOC_DEFAULT"};
    IphoneNewLabelAllocator m_NewDelete{"IOS new_delete"};
    DefaultAllocator m_GameObject{"ALLOC_GAMEOBJECT"};
    DefaultAllocator m_Graphics{"ALLOC_GFX"};
    DefaultAllocator m_Profiler{"ALLOC_PROFILER"};

    const std::array<BaseAllocator*, 6> m_Registry{&m_Temporary,  &m_Default,  &m_NewDelete,
                                                   &m_GameObject, &m_Graphics, &m_Profiler};
    // The registry, then the fallback heap.
    const std::array<BaseAllocator*, 7> m_OwnerSearchOrder{&m_Temporary, &m_Default,  &m_NewDelete, &m_GameObject,
                                                           &m_Graphics,  &m_Profiler, &m_Fallback};
    // Threads the engine never made may new and delete while the main thread changes the routing at shutdown. Each
    // entry, and the phase, is read and written whole, without ordering: any value a thread sees serves it.
    std::array<std::atomic<BaseAllocator*>, kMemoryLabelCount> m_LabelTable;
    ThreadStacks m_Stacks;
    DeferredFreeList m_DeferredFrees;
    std::atomic<Phase> m_Phase = Phase::BeforeStartUp;
};
