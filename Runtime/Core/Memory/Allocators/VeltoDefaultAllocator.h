// The general allocator: blocks from the system layer, each with a header, and an exact index of the live ones, so it
// can tell its own blocks from any other pointer. Any thread; the system layer is called outside the lock. A block is
// freed by one thread only: a second free of it that overlapped the first aborts with a message and its own stack.
#pragma once

#include "Core/Memory/Allocators/BaseAllocator.h"
#include "Core/Memory/Allocators/BlockHeader.h"
#include "Core/Memory/Allocators/LiveBlockIndex.h"
#include "Core/Memory/HeapFault.h"
#include "Core/Threads/Mutex.h"

#include <algorithm>

template <class SystemLayer>
class VeltoDefaultAllocator final : public BaseAllocator
{
public:
    using BaseAllocator::BaseAllocator;

    void* Allocate(std::size_t size, std::size_t alignment) override
    {
        void* raw = SystemLayer::Malloc(BlockHeader::GetRawSize(size, alignment));
        if (!raw)
            return nullptr;
        void* block = BlockHeader::Create(raw, size, alignment, GetIdentifier());
        if (TryRegister(block))
            return block;
        SystemLayer::Free(raw);
        return nullptr;
    }

    void* Reallocate(void* block, std::size_t size, std::size_t alignment) override
    {
        if (!block)
            return Allocate(size, alignment);
        // Before the header is read: a block that another thread has freed already has none.
        AbortUnlessLive(block);
        const BlockHeader& header = BlockHeader::Of(block);
        if (!header.SurvivesResize(alignment))
            return MoveToNewBlock(block, size, alignment);

        const std::size_t oldOffset = header.GetOffset();
        const std::size_t keptBytes = std::min(header.GetSize(), size);
        if (!UnregisterForResize(block))
            return nullptr;
        void* raw = SystemLayer::Realloc(header.GetRawMemory(), BlockHeader::GetRawSize(size, alignment));
        if (raw)
            block = BlockHeader::Recreate(raw, oldOffset, keptBytes, size, alignment, GetIdentifier());
        RegisterPrepared(block);
        return raw ? block : nullptr;
    }

    void Deallocate(void* block) override
    {
        if (!block)
            return;
        Unregister(block);
        SystemLayer::Free(BlockHeader::Of(block).GetRawMemory());
    }

    bool Contains(const void* block) const override
    {
        const ScopedLock lock(m_Mutex);
        return m_Index.Contains(block);
    }

    std::size_t GetAllocatedWithOverheadSize() const override
    {
        const ScopedLock lock(m_Mutex);
        return BaseAllocator::GetAllocatedWithOverheadSize() + m_Index.GetMemorySize();
    }

    std::size_t GetPtrSize(const void* block) const override { return BlockHeader::Of(block).GetSize(); }
    void* GetUserPointer(void* block) const override { return block; }

private:
    void AbortUnlessLive(const void* block) const
    {
        const ScopedLock lock(m_Mutex);
        if (!m_Index.Contains(block))
            AbortOnSecondFree(block);
    }

    bool TryRegister(const void* block)
    {
        const ScopedLock lock(m_Mutex);
        if (!m_Index.Prepare())
            return false;
        RegisterPrepared(block);
        return true;
    }

    void RegisterPrepared(const void* block)
    {
        const BlockHeader& header = BlockHeader::Of(block);
        const ScopedLock lock(m_Mutex);
        RecordAllocation(header.GetSize(), header.GetOverhead());
        m_Reserved += header.GetSize() + header.GetOverhead();
        m_Index.Insert(block);
    }

    bool UnregisterForResize(const void* block)
    {
        const ScopedLock lock(m_Mutex);
        if (!m_Index.Prepare())
            return false;
        Unregister(block);
        return true;
    }

    // Taking the block out of the index under the lock is what makes a thread the one that frees it: a free or a
    // reallocation that overlapped another thread's, both having found the block live, finds it gone here and
    // aborts before it touches the index or the memory.
    void Unregister(const void* block)
    {
        const BlockHeader& header = BlockHeader::Of(block);
        const ScopedLock lock(m_Mutex);
        if (!m_Index.Contains(block))
            AbortOnSecondFree(block);
        RecordRelease(header.GetSize(), header.GetOverhead());
        m_Reserved -= header.GetSize() + header.GetOverhead();
        m_Index.Remove(block);
    }

    mutable Mutex m_Mutex;
    LiveBlockIndex m_Index;
};
