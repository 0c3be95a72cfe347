// Hands out blocks of one size from large chunks (bubbles), for objects that come and go in great numbers. A block is
// aligned for any type of exactly the block size (up to 16) and lives until it is given back or the pool frees its
// bubbles. One thread at a time.
#pragma once

#include "Core/Containers/dynamic_array.h"
#include "Core/Memory/MemoryLabel.h"

#include <cstddef>

class MemoryPool
{
public:
    // `name` is for the reader of the call. A block is at least a pointer wide and a bubble holds at least one.
    MemoryPool(const char* name, std::size_t blockSize, std::size_t bubbleSize,
               MemoryLabel label = MemoryLabel::PoolAlloc);
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;
    ~MemoryPool();

    void* Allocate() { return Allocate(m_BlockSize); }
    // Logs and answers null when `size` exceeds the block size or there is no memory.
    void* Allocate(std::size_t size);
    void Deallocate(void* block);
    // Frees every bubble, and with them every block still handed out.
    void DeallocateAll();

private:
    void AddBubble();

    std::size_t m_BlockSize;
    std::size_t m_BubbleSize;
    MemoryLabel m_Label;
    dynamic_array<std::byte*> m_Bubbles;
    void* m_FirstFree = nullptr;
};

// Hands a pool made under the label PoolAlloc to the runtime cleanup, which destroys it and sets `pool` to null.
// `pool` must therefore be a static variable. Any thread.
void RegisterMemoryPool(MemoryPool*& pool);
