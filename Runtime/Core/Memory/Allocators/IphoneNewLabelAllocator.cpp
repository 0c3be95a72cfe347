#include "Core/Memory/Allocators/IphoneNewLabelAllocator.h"

#include "Core/Memory/Sizes.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include <malloc.h>

void* IphoneNewLabelAllocator::Allocate(std::size_t size, std::size_t alignment)
{
    void* block = nullptr;
    if (std::max(size, alignment) > kMaxAllocationSize || posix_memalign(&block, std::bit_ceil(alignment), size) != 0)
        return nullptr;
    return block;
}

void* IphoneNewLabelAllocator::Reallocate(void* block, std::size_t size, std::size_t alignment)
{
    if (!block)
        return Allocate(size, alignment);
    if (alignment > alignof(std::max_align_t))
        return MoveToNewBlock(block, size, alignment);
    // For size 0 realloc would free the block and answer null, which the caller takes for a failure.
    return size > kMaxAllocationSize ? nullptr : std::realloc(block, std::max(size, alignment));
}

void IphoneNewLabelAllocator::Deallocate(void* block)
{
    std::free(block);
}

std::size_t IphoneNewLabelAllocator::GetMallocSize(const void* block)
{
    return malloc_usable_size(const_cast<void*>(block));
}
