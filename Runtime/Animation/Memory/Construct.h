// The typed construction functions of the animation runtime: a record or an array of elements made through an
// Allocator. A record gets its default values; array elements get theirs when their type has any, and scalars are
// left as allocated. A failed allocation gives null, and callers store that null.
#pragma once

#include "Animation/Memory/Allocator.h"

#include <cstddef>
#include <limits>
#include <new>

namespace strovan::memory
{
inline constexpr const char* kConstructLabel = "unknow";

template <class T>
T* Construct(Allocator& allocator, std::size_t alignment = alignof(T))
{
    allocator.NoteAllocation(sizeof(T), 1, alignment, kConstructLabel, nullptr, 0);
    void* block = allocator.Allocate(sizeof(T), alignment);
    return block != nullptr ? ::new (block) T() : nullptr;
}

// Null for a count of 0, without asking the allocator.
template <class T>
T* ConstructArray(Allocator& allocator, std::size_t count, std::size_t alignment = alignof(T))
{
    if (count == 0 || count > std::numeric_limits<std::size_t>::max() / sizeof(T))
        return nullptr;
    allocator.NoteAllocation(count * sizeof(T), count, alignment, kConstructLabel, nullptr, 0);
    void* block = allocator.Allocate(count * sizeof(T), alignment);
    if (block == nullptr)
        return nullptr;
    auto* elements = static_cast<T*>(block);
    for (std::size_t index = 0; index < count; ++index)
        ::new (static_cast<void*>(elements + index)) T;
    return elements;
}

template <class T>
void DeallocateIfNotNull(T* pointer, Allocator& allocator)
{
    if (pointer != nullptr)
        allocator.Deallocate(pointer);
}
} // namespace strovan::memory
