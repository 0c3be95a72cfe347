// The system layer under the engine's allocators: the C library's memory behind a 16-byte prefix that holds the size.
// Blocks are 16-byte aligned; a failure answers null. Any thread.
#pragma once

#include <cstddef>

struct LowLevelAllocator
{
    static void* Malloc(std::size_t size);
    static void* Calloc(std::size_t count, std::size_t size);
    static void* Realloc(void* block, std::size_t size);
    static void Free(void* block);
};
