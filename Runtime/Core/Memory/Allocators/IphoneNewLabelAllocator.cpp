#include "Core/Memory/Allocators/IphoneNewLabelAllocator.h"

#include "Core/Memory/Sizes.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <malloc.h>

// The 16 bytes just before the user's bytes. The raw block from the C library starts `offset` bytes before them: 16,
// or the alignment when that is larger.
struct IphoneNewLabelAllocator::Prefix
{
    std::uint64_t size;
    std::uint32_t offset;
    // kMark in the high half and address bits in the low one. The allocators of the engine keep their own mark in
    // these bytes (a block header's ends in 0xDFA), the stack allocator the high half of a pointer, and the C library
    // the high half of a chunk size, so none of them can look like this.
    std::uint32_t check;
};

namespace
{
constexpr std::uint32_t kMark = 0x4E44'0000;
constexpr std::size_t kPrefixSize = 16;
static_assert(kPrefixSize >= sizeof(std::uint64_t) + 2 * sizeof(std::uint32_t));

std::uint32_t CheckFor(const void* block)
{
    return kMark | static_cast<std::uint32_t>((reinterpret_cast<std::uintptr_t>(block) >> 4) & 0xFFFF);
}

// The block may come from another allocator, whose bytes before it the address sanitiser counts as its own.
__attribute__((no_sanitize("address"))) std::uint32_t ReadCheck(const void* block)
{
    std::uint32_t check = 0;
    std::memcpy(&check, static_cast<const std::byte*>(block) - sizeof(check), sizeof(check));
    return check;
}

std::size_t OffsetFor(std::size_t alignment)
{
    return std::max(kPrefixSize, std::bit_ceil(alignment));
}
} // namespace

IphoneNewLabelAllocator::Prefix& IphoneNewLabelAllocator::PrefixOf(const void* block)
{
    return *reinterpret_cast<Prefix*>(const_cast<std::byte*>(static_cast<const std::byte*>(block)) - kPrefixSize);
}

void* IphoneNewLabelAllocator::Lay(void* raw, std::size_t size, std::size_t offset)
{
    void* block = static_cast<std::byte*>(raw) + offset;
    Prefix& prefix = PrefixOf(block);
    prefix.size = size;
    prefix.offset = static_cast<std::uint32_t>(offset);
    prefix.check = CheckFor(block);
    return block;
}

void* IphoneNewLabelAllocator::Allocate(std::size_t size, std::size_t alignment)
{
    const std::size_t offset = OffsetFor(alignment);
    if (std::max(size, alignment) > kMaxAllocationSize)
        return nullptr;
    void* raw = nullptr;
    if (offset == kPrefixSize)
        raw = std::malloc(offset + size);
    else if (posix_memalign(&raw, offset, offset + size) != 0)
        raw = nullptr;
    if (raw == nullptr)
        return nullptr;
    Record(size, offset);
    return Lay(raw, size, offset);
}

void* IphoneNewLabelAllocator::Reallocate(void* block, std::size_t size, std::size_t alignment)
{
    if (!block)
        return Allocate(size, alignment);
    const Prefix old = PrefixOf(block);
    if (old.offset != kPrefixSize || OffsetFor(alignment) != kPrefixSize)
        return MoveToNewBlock(block, size, alignment);
    if (size > kMaxAllocationSize)
        return nullptr;
    void* raw = std::realloc(static_cast<std::byte*>(block) - kPrefixSize, kPrefixSize + size);
    if (raw == nullptr)
        return nullptr;
    Release(old.size, kPrefixSize);
    Record(size, kPrefixSize);
    return Lay(raw, size, kPrefixSize);
}

void IphoneNewLabelAllocator::Deallocate(void* block)
{
    if (!block)
        return;
    const Prefix& prefix = PrefixOf(block);
    const std::size_t offset = prefix.offset;
    Release(prefix.size, offset);
    // A later look at the freed bytes must not take them for a live block.
    PrefixOf(block).check = 0;
    std::free(static_cast<std::byte*>(block) - offset);
}

bool IphoneNewLabelAllocator::Contains(const void* block) const
{
    return block != nullptr && ReadCheck(block) == CheckFor(block);
}

std::size_t IphoneNewLabelAllocator::GetPtrSize(const void* block) const
{
    return PrefixOf(block).size;
}

std::size_t IphoneNewLabelAllocator::GetAllocatedWithOverheadSize() const
{
    return m_Used.load(std::memory_order_relaxed) + m_Overhead.load(std::memory_order_relaxed);
}

std::size_t IphoneNewLabelAllocator::GetMallocSize(const void* block)
{
    return malloc_usable_size(const_cast<void*>(block));
}

void IphoneNewLabelAllocator::Record(std::size_t size, std::size_t prefix)
{
    const std::size_t used = m_Used.fetch_add(size, std::memory_order_relaxed) + size;
    m_Overhead.fetch_add(prefix, std::memory_order_relaxed);
    m_Blocks.fetch_add(1, std::memory_order_relaxed);
    std::size_t peak = m_Peak.load(std::memory_order_relaxed);
    while (used > peak && !m_Peak.compare_exchange_weak(peak, used, std::memory_order_relaxed))
    {
    }
}

void IphoneNewLabelAllocator::Release(std::size_t size, std::size_t prefix)
{
    m_Used.fetch_sub(size, std::memory_order_relaxed);
    m_Overhead.fetch_sub(prefix, std::memory_order_relaxed);
    m_Blocks.fetch_sub(1, std::memory_order_relaxed);
}
