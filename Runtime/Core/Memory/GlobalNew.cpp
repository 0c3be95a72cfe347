// The program's operator new and delete. They replace those of the C++ library for every library in the process, so
// every block of every one of them goes through the memory manager under the label NewDelete and shows in its
// overview. That works before the manager's start-up and after its shutdown (from the fallback heap), and on threads
// the engine never made. A delete finds a block's owner wherever it came from, so a block that an engine allocator
// handed out may be deleted too.
//
// A failure is reported by the manager; then the throwing forms throw, as every caller compiled as C++ relies on,
// and the others answer null. Blocks are at least 16-byte aligned, and a request for no bytes gets a block of its own.
//
// The sanitisers keep these: they still see every block, since the allocators take their memory from the C library,
// and the process allocates as it does when shipped. They no longer tell a delete from a delete[], which the
// compiler's warnings cover.

#include "Core/Memory/MemoryManager.h"

#include <algorithm>
#include <cstddef>
#include <new>

// Named by the memory manager, so that every program that allocates links this file, even when a sanitiser's runtime
// already offers operator new before the engine's libraries are searched.
extern const bool g_HasEngineOperatorNew = true;

namespace
{
constexpr std::size_t kSmallestRequest = 4;
constexpr AllocationSite kNewSite{"Overloaded New", 0};
constexpr AllocationSite kArrayNewSite{"Overloaded New[]", 0};

void* Allocate(std::size_t size, std::size_t alignment, AllocationSite site) noexcept
{
    return MemoryManager::AllocateAligned(std::max(size, kSmallestRequest), alignment, MemoryLabel::NewDelete,
                                          AllocateOptions::None, site);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment, AllocationSite site)
{
    void* block = Allocate(size, alignment, site);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void Deallocate(void* block) noexcept
{
    MemoryManager::DeallocateLabelled(block, MemoryLabel::NewDelete);
}
} // namespace

void* operator new(std::size_t size)
{
    return AllocateOrThrow(size, kDefaultMemoryAlignment, kNewSite);
}

void* operator new[](std::size_t size)
{
    return AllocateOrThrow(size, kDefaultMemoryAlignment, kArrayNewSite);
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment), kNewSite);
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment), kArrayNewSite);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size, kDefaultMemoryAlignment, kNewSite);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size, kDefaultMemoryAlignment, kArrayNewSite);
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<std::size_t>(alignment), kNewSite);
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<std::size_t>(alignment), kArrayNewSite);
}

void operator delete(void* block) noexcept
{
    Deallocate(block);
}

void operator delete[](void* block) noexcept
{
    Deallocate(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    Deallocate(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    Deallocate(block);
}

void operator delete(void* block, std::align_val_t) noexcept
{
    Deallocate(block);
}

void operator delete[](void* block, std::align_val_t) noexcept
{
    Deallocate(block);
}

void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    Deallocate(block);
}

void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    Deallocate(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    Deallocate(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    Deallocate(block);
}

void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    Deallocate(block);
}

void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    Deallocate(block);
}
