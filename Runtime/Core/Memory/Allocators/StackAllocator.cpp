#include "Core/Memory/Allocators/StackAllocator.h"

#include "Core/Log/Log.h"
#include "Core/Memory/Allocators/LowLevelAllocator.h"
#include "Core/Memory/MemoryManager.h"
#include "Core/Memory/Poison.h"
#include "Core/Memory/Sizes.h"

#include <cstdint>
#include <new>

// Calls to the memory manager may run its deferred frees, and those may free blocks of this very stack. So the chain
// of blocks is whole before each such call, and the top is read only after it.

// Directly in front of every block.
struct StackAllocator::Header
{
    static std::size_t GetArea(std::size_t alignment) { return RoundUpToMultiple(sizeof(Header), alignment); }

    static std::size_t GetRawSize(std::size_t size, std::size_t alignment)
    {
        return RoundUpToMultiple(SaturatingAdd(size, GetArea(alignment)), alignment);
    }

    std::uint32_t size;
    bool isFreed;
    std::byte* below;
    std::byte* raw;
};

namespace
{
constexpr AllocationSite kOverflowSite{"", 65};
constexpr AllocationSite kOverflowResizeSite{"", 109};
constexpr int kBrokenChainLine = 234;

std::uintptr_t AddressOf(const void* pointer)
{
    return reinterpret_cast<std::uintptr_t>(pointer);
}
} // namespace

StackAllocator::StackAllocator(std::size_t capacity, const char* name)
    : BaseAllocator(name), m_Buffer(static_cast<std::byte*>(LowLevelAllocator::Malloc(capacity))),
      m_Capacity(m_Buffer ? capacity : 0)
{
    m_Reserved += m_Capacity;
    PoisonMemory(m_Buffer, m_Capacity);
}

StackAllocator::~StackAllocator()
{
    while (m_Top)
        Pop();
    UnpoisonMemory(m_Buffer, m_Capacity);
    LowLevelAllocator::Free(m_Buffer);
}

void* StackAllocator::Allocate(std::size_t size, std::size_t alignment)
{
    ReleaseHandedBack();

    const std::size_t rawSize = Header::GetRawSize(size, alignment);
    std::byte* raw = FindRoom(rawSize, alignment);
    const bool overflows = !raw;
    if (overflows)
    {
        raw = static_cast<std::byte*>(MemoryManager::AllocateAligned(rawSize, alignment, MemoryLabel::TempOverflow,
                                                                     AllocateOptions::None, kOverflowSite));
        if (!raw)
            return nullptr;
    }

    std::byte* block = raw + Header::GetArea(alignment);
    UnpoisonMemory(block - sizeof(Header), sizeof(Header) + size);
    new (block - sizeof(Header)) Header{static_cast<std::uint32_t>(size), false, m_Top, raw};
    m_Top = block;
    if (overflows)
        AddOverflowBlock(block);
    RecordAllocation(size, sizeof(Header));
    return block;
}

void* StackAllocator::Reallocate(void* block, std::size_t size, std::size_t alignment)
{
    if (!block)
        return Allocate(size, alignment);
    ReleaseHandedBack();

    if (FitsInPlace(block, size, alignment))
    {
        PoisonMemory(block, GetPtrSize(block));
        UnpoisonMemory(block, size);
        SetSize(block, size);
        return block;
    }
    const bool keepsOffset = HeaderOf(block).raw + Header::GetArea(alignment) == block;
    if (!IsInBuffer(block) && keepsOffset)
        return ReallocateOverflow(block, size, alignment);
    return MoveToNewBlock(block, size, alignment);
}

void StackAllocator::Deallocate(void* block)
{
    if (!block)
        return;
    ReleaseHandedBack();
    Release(block);
}

std::size_t StackAllocator::GetPtrSize(const void* block) const
{
    return HeaderOf(block).size;
}

bool StackAllocator::Owns(const void* block) const
{
    if (IsInBuffer(block))
        return true;
    const ScopedLock lock(m_Mutex);
    return m_OverflowBlocks.contains(block);
}

void StackAllocator::HandBack(void* block)
{
    const ScopedLock lock(m_Mutex);
    m_HandedBack.push_back(block);
    m_HasHandedBack = true;
}

bool StackAllocator::HoldsBlocksAfterHandBacks()
{
    ReleaseHandedBack();
    return !IsEmpty();
}

StackAllocator::Header& StackAllocator::HeaderOf(const void* block)
{
    return static_cast<Header*>(const_cast<void*>(block))[-1];
}

bool StackAllocator::IsInBuffer(const void* address) const
{
    return AddressOf(address) - AddressOf(m_Buffer) < m_Capacity;
}

std::size_t StackAllocator::GetRoomFrom(const void* address) const
{
    return IsInBuffer(address) ? AddressOf(m_Buffer) + m_Capacity - AddressOf(address) : 0;
}

// Null when the block does not fit. Above an overflow block nothing fits.
std::byte* StackAllocator::FindRoom(std::size_t rawSize, std::size_t alignment) const
{
    std::byte* end = m_Top ? m_Top + GetPtrSize(m_Top) : m_Buffer;
    const std::size_t padding = PaddingToMultiple(AddressOf(end), alignment);
    return SaturatingAdd(padding, rawSize) < GetRoomFrom(end) ? end + padding : nullptr;
}

bool StackAllocator::FitsInPlace(const void* block, std::size_t size, std::size_t alignment) const
{
    const bool isClear = block == m_Top || size <= GetPtrSize(block);
    return isClear && AddressOf(block) % alignment == 0 && size < GetRoomFrom(block);
}

void* StackAllocator::ReallocateOverflow(void* block, std::size_t size, std::size_t alignment)
{
    // The address must be forgotten before it is given up, or another thread's new block could be taken for ours.
    RemoveOverflowBlock(block);
    auto* raw = static_cast<std::byte*>(
        MemoryManager::ReallocateAligned(HeaderOf(block).raw, Header::GetRawSize(size, alignment), alignment,
                                         MemoryLabel::TempOverflow, AllocateOptions::None, kOverflowResizeSite));
    if (!raw)
    {
        AddOverflowBlock(block);
        return nullptr;
    }

    std::byte* moved = raw + Header::GetArea(alignment);
    HeaderOf(moved).raw = raw;
    SetSize(moved, size);
    Relink(block, moved);
    AddOverflowBlock(moved);
    return moved;
}

void StackAllocator::Relink(const void* from, std::byte* to)
{
    std::byte** link = &m_Top;
    while (*link && *link != from)
        link = &HeaderOf(*link).below;

    if (*link)
        *link = to;
    else
        LogMessage("Allocation no found in temp allocation list", 0, "", kBrokenChainLine,
                   LogMode::Error | LogMode::Fatal | LogMode::Defect);
}

void StackAllocator::SetSize(void* block, std::size_t size)
{
    RecordRelease(GetPtrSize(block), sizeof(Header));
    HeaderOf(block).size = static_cast<std::uint32_t>(size);
    RecordAllocation(size, sizeof(Header));
}

void StackAllocator::Release(void* block)
{
    Header& header = HeaderOf(block);
    if (!header.isFreed)
        RecordRelease(header.size, sizeof(Header));
    header.isFreed = true;
    PoisonMemory(block, header.size);

    while (m_Top && HeaderOf(m_Top).isFreed)
        Pop();
}

void StackAllocator::ReleaseHandedBack()
{
    if (!m_HasHandedBack)
        return;

    std::vector<void*> blocks;
    {
        const ScopedLock lock(m_Mutex);
        blocks.swap(m_HandedBack);
        m_HasHandedBack = false;
    }
    for (void* block : blocks)
        Release(block);
}

void StackAllocator::Pop()
{
    std::byte* block = m_Top;
    const Header header = HeaderOf(block);
    m_Top = header.below;
    if (IsInBuffer(block))
    {
        PoisonMemory(block - sizeof(Header), sizeof(Header));
        return;
    }
    UnpoisonMemory(block, header.size);
    RemoveOverflowBlock(block);
    MemoryManager::DeallocateLabelled(header.raw, MemoryLabel::TempOverflow);
}

void StackAllocator::AddOverflowBlock(const void* block)
{
    const ScopedLock lock(m_Mutex);
    m_OverflowBlocks.insert(block);
}

void StackAllocator::RemoveOverflowBlock(const void* block)
{
    const ScopedLock lock(m_Mutex);
    m_OverflowBlocks.erase(block);
}
