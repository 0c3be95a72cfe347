// An allocator for node containers (set, map, list) that takes single nodes from a process-wide MemoryPool, one for
// each node type. The pool goes at runtime cleanup, so the container must be empty by then. The pools have no lock:
// all containers of one node type are used by one thread at a time.
#pragma once

#include "Core/Memory/LabelledAllocator.h"
#include "Core/Memory/LabelledPtr.h"
#include "Core/Memory/MemoryPool.h"

#include <new>

template <class T>
class PoolAllocator
{
public:
    using value_type = T;

    PoolAllocator() = default;

    template <class Other>
    PoolAllocator(const PoolAllocator<Other>&)
    {
    }

    T* allocate(std::size_t count)
    {
        static_assert(alignof(T) <= kDefaultMemoryAlignment);
        if (count != 1)
            return ArrayAllocator().allocate(count);
        if (!s_Pool)
            CreatePool();
        void* node = s_Pool ? s_Pool->Allocate() : nullptr;
        if (!node)
            throw std::bad_alloc();
        return static_cast<T*>(node);
    }

    void deallocate(T* nodes, std::size_t count)
    {
        if (count == 1)
            s_Pool->Deallocate(nodes);
        else
            ArrayAllocator().deallocate(nodes, count);
    }

    bool operator==(const PoolAllocator&) const = default;

private:
    using ArrayAllocator = LabelledAllocator<T, MemoryLabel::Default>;

    static constexpr std::size_t kBubbleSize = 32768;

    static void CreatePool()
    {
        s_Pool = MakeLabelled<MemoryPool>(MemoryLabel::PoolAlloc, "mempoolalloc", sizeof(T), kBubbleSize).release();
        RegisterMemoryPool(s_Pool);
    }

    static inline MemoryPool* s_Pool = nullptr;
};
