/*
 * Puts a 16-byte prefix with the size in front of each block of C library memory. Allocations pass
 * through WritePrefix, which answers the address after the prefix, and Realloc and Free step back
 * over it with PrefixOf.
 */
#include "Core/Memory/Allocators/LowLevelAllocator.h"

#include "Core/Memory/Sizes.h"

#include <cstdlib>

namespace
{
// The alignment pads the struct to 16 bytes, so the user's bytes stay 16-byte aligned.
struct alignas(16) Prefix
{
    std::size_t size;
};

void* WritePrefix(void* memory, std::size_t size)
{
    if (!memory)
        return nullptr;
    auto* prefix = static_cast<Prefix*>(memory);
    prefix->size = size;
    return prefix + 1;
}

Prefix* PrefixOf(void* block)
{
    return block ? static_cast<Prefix*>(block) - 1 : nullptr;
}
} // namespace

void* LowLevelAllocator::Malloc(std::size_t size)
{
    return size > kMaxAllocationSize ? nullptr : WritePrefix(std::malloc(sizeof(Prefix) + size), size);
}

void* LowLevelAllocator::Calloc(std::size_t count, std::size_t size)
{
    const std::size_t bytes = SaturatingMultiply(count, size);
    return bytes > kMaxAllocationSize ? nullptr : WritePrefix(std::calloc(1, sizeof(Prefix) + bytes), bytes);
}

void* LowLevelAllocator::Realloc(void* block, std::size_t size)
{
    // A refusal here or by the C library leaves the old block valid.
    if (size > kMaxAllocationSize)
        return nullptr;
    return WritePrefix(std::realloc(PrefixOf(block), sizeof(Prefix) + size), size);
}

void LowLevelAllocator::Free(void* block)
{
    std::free(PrefixOf(block));
}
