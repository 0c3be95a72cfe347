// One thread's temporaries: allocation moves a pointer up a fixed buffer, without a lock. Blocks may be freed in any
// order; their memory returns once every block above them is freed. What does not fit overflows to the label
// TempOverflow, where a failure is always reported. Destroying the allocator ends all its blocks.
//
// Only the owning thread may use it, except for Owns, HandBack and GetPtrSize. Once that thread has ended, the one
// that holds ThreadStacks' lock may use it in the owner's place.
#pragma once

#include "Core/Memory/Allocators/BaseAllocator.h"
#include "Core/Threads/Mutex.h"

#include <atomic>
#include <unordered_set>
#include <vector>

class StackAllocator final : public BaseAllocator
{
public:
    StackAllocator(std::size_t capacity, const char* name);
    ~StackAllocator() override;

    void* Allocate(std::size_t size, std::size_t alignment) override;
    void* Reallocate(void* block, std::size_t size, std::size_t alignment) override;
    void Deallocate(void* block) override;
    bool Contains(const void* block) const override { return m_Top && Owns(block); }
    std::size_t GetPtrSize(const void* block) const override;

    // Whether `block` lies in the buffer or is one of the overflow blocks.
    bool Owns(const void* block) const;
    // Frees a block for another thread: the owner releases it at its next request.
    void HandBack(void* block);
    // The owner, as it ends: releases what was handed back and answers whether any block is still live.
    bool HoldsBlocksAfterHandBacks();
    // Frees a block in the place of an owner that has ended.
    void DeallocateForEndedOwner(void* block) { Release(block); }
    bool IsEmpty() const { return m_Top == nullptr; }

private:
    struct Header;

    static Header& HeaderOf(const void* block);

    bool IsInBuffer(const void* address) const;
    std::size_t GetRoomFrom(const void* address) const;
    std::byte* FindRoom(std::size_t rawSize, std::size_t alignment) const;
    bool FitsInPlace(const void* block, std::size_t size, std::size_t alignment) const;
    void* ReallocateOverflow(void* block, std::size_t size, std::size_t alignment);
    void Relink(const void* from, std::byte* to);
    void SetSize(void* block, std::size_t size);
    void Release(void* block);
    void ReleaseHandedBack();
    void Pop();
    void AddOverflowBlock(const void* block);
    void RemoveOverflowBlock(const void* block);

    std::byte* const m_Buffer;
    const std::size_t m_Capacity;
    std::byte* m_Top = nullptr;

    mutable Mutex m_Mutex; // Guards the two containers, which other threads use as well.
    std::unordered_set<const void*> m_OverflowBlocks;
    std::vector<void*> m_HandedBack;
    std::atomic<bool> m_HasHandedBack = false;
};
