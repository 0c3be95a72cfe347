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
    // The same for a request that is about to be served; on the main thread the deferred frees run first.
    BaseAllocator* BeginRequest(MemoryLabel label);
    // The default allocators; none before start-up and after shutdown.
    std::span<BaseAllocator* const> GetRegistry() const;

    // These two are for a block that its label's allocator does not hold.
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

    static bool IsEngineBlock(const void* block);

    void InitializeDefaultAllocators();
    void ShutDown();
    void Route(std::initializer_list<MemoryLabel> labels, BaseAllocator& allocator);
    BaseAllocator* FindOwner(const void* block) const;
    void DeallocateUnlabelled(void* block);

    DynamicHeapAllocator<LowLevelAllocator> m_Fallback;
    TLSAllocator m_Temporary{"ALLOC_TEMP_THREAD"};
    DefaultAllocator m_Default{"ALLOC_DEFAULT"};
    IphoneNewLabelAllocator m_NewDelete{"IOS new_delete", IsEngineBlock};
    DefaultAllocator m_GameObject{"ALLOC_GAMEOBJECT"};
    DefaultAllocator m_Graphics{"ALLOC_GFX"};
    DefaultAllocator m_Profiler{"ALLOC_PROFILER"};

    const std::array<BaseAllocator*, 6> m_Registry{&m_Temporary,  &m_Default,  &m_NewDelete,
                                                   &m_GameObject, &m_Graphics, &m_Profiler};
    const std::array<BaseAllocator*, 6> m_OwnerSearchOrder{&m_Temporary, &m_Default,  &m_GameObject,
                                                           &m_Graphics,  &m_Profiler, &m_Fallback};
    std::array<BaseAllocator*, kMemoryLabelCount> m_LabelTable;
    ThreadStacks m_Stacks;
    DeferredFreeList m_DeferredFrees;
    Phase m_Phase = Phase::BeforeStartUp;
};
