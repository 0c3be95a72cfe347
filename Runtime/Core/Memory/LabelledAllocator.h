// Lets a standard container or a HashMap keep its storage under a memory label.
#pragma once

#include "Core/Memory/MemoryManager.h"
#include "Core/Memory/Sizes.h"

#include <new>

template <class T, MemoryLabel kLabel = MemoryLabel::STL>
class LabelledAllocator
{
public:
    // sparsehash asks for the full set of member types that allocators had before C++20.
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using pointer = T*;
    using const_pointer = const T*;
    using reference = T&;
    using const_reference = const T&;

    template <class Other>
    struct rebind
    {
        using other = LabelledAllocator<Other, kLabel>;
    };

    LabelledAllocator() = default;

    template <class Other>
    LabelledAllocator(const LabelledAllocator<Other, kLabel>&)
    {
    }

    // Containers cannot take null for an answer, so this fails the way operator new does.
    T* allocate(std::size_t count)
    {
        void* block = MemoryManager::AllocateAligned(SaturatingMultiply(count, sizeof(T)), alignof(T), kLabel);
        if (!block)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }

    void deallocate(T* block, std::size_t) { MemoryManager::DeallocateLabelled(block, kLabel); }
    std::size_t max_size() const { return kMaxAllocationSize / sizeof(T); }
    bool operator==(const LabelledAllocator&) const = default;
};
