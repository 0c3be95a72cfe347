// The program's operator new and delete. They serve every library in the process, on any thread and at any time, so
// they go straight to the C library. Every block is at least 16-byte aligned, and may also be freed or reallocated
// through the memory manager under the label NewDelete. The array and nothrow forms of the C++ library call these.
//
// The sanitisers bring their own, which do the same and also check that each delete matches its new.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace
{
// A request for no bytes still gets a block of its own.
constexpr std::size_t kSmallestRequest = 4;

void* BlockOrThrow(void* block)
{
    if (!block)
        throw std::bad_alloc();
    return block;
}
} // namespace

void* operator new(std::size_t size)
{
    return BlockOrThrow(std::malloc(std::max(size, kSmallestRequest)));
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    const std::size_t boundary = std::max(static_cast<std::size_t>(alignment), alignof(std::max_align_t));
    return BlockOrThrow(std::aligned_alloc(boundary, std::max(size, kSmallestRequest)));
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::align_val_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    std::free(block);
}

#endif
