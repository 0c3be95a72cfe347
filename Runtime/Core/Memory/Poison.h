// Tells the address sanitiser which parts of an allocator's memory are not handed out, so that touching a freed block
// is reported although the C library never saw it freed. In other builds these do nothing.
#pragma once

#include <sanitizer/asan_interface.h>

#include <cstddef>

// Set in builds with the address sanitiser, whichever compiler made them.
#if defined(__SANITIZE_ADDRESS__)
#define VELTO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELTO_ADDRESS_SANITIZER 1
#endif
#endif

inline void PoisonMemory(const void* memory, std::size_t size)
{
    ASAN_POISON_MEMORY_REGION(memory, size);
}

inline void UnpoisonMemory(const void* memory, std::size_t size)
{
    ASAN_UNPOISON_MEMORY_REGION(memory, size);
}
