// Tells the address sanitiser which parts of an allocator's memory are not handed out, so that touching a freed block
// is reported although the C library never saw it freed. In other builds these do nothing.
#pragma once

#include <sanitizer/asan_interface.h>

#include <cstddef>

inline void PoisonMemory(const void* memory, std::size_t size)
{
    ASAN_POISON_MEMORY_REGION(memory, size);
}

inline void UnpoisonMemory(const void* memory, std::size_t size)
{
    ASAN_UNPOISON_MEMORY_REGION(memory, size);
}
