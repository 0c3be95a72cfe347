/*
 * Hands Bullet a set of allocation functions that draw on the engine heap, each block aligned to
 * at least 16 bytes.
 */
#include "Physics/KitMemory.h"

#include "Core/Memory/MemoryManager.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <mutex>

namespace
{
constexpr std::size_t kAlignment = 16;

void* AllocateAligned(size_t size, int alignment)
{
    // Small requests are raised and larger ones kept: 4 becomes 16, 32 stays 32.
    return MemoryManager::AllocateAligned(size, std::max<std::size_t>(alignment, kAlignment), MemoryLabel::Physics);
}

void* Allocate(size_t size)
{
    return MemoryManager::AllocateAligned(size, kAlignment, MemoryLabel::Physics);
}

void Free(void* block)
{
    if (block != nullptr)
        MemoryManager::DeallocateLabelled(block, MemoryLabel::Physics);
}
} // namespace

void InstallKitAllocator()
{
    static std::once_flag installed;
    // Repeated or concurrent calls install the functions just once.
    std::call_once(installed, [] {
        btAlignedAllocSetCustom(Allocate, Free);
        btAlignedAllocSetCustomAligned(AllocateAligned, Free);
    });
}
