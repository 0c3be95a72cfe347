/*
 * Passes requests straight to the engine heap and gives blocks back under the same label they were
 * taken with.
 */
#include "Animation/Memory/StrovanAllocator.h"

#include "Core/Memory/MemoryManager.h"

namespace strovan::memory
{
void* StrovanAllocator::Allocate(std::size_t size, std::size_t alignment)
{
    return MemoryManager::AllocateAligned(size, alignment, m_Label, AllocateOptions::None, {__FILE__, __LINE__});
}

void StrovanAllocator::Deallocate(void* pointer)
{
    MemoryManager::DeallocateLabelled(pointer, m_Label);
}
} // namespace strovan::memory
