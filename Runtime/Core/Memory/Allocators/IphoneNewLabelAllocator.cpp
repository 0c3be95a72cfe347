#include "Core/Memory/Allocators/IphoneNewLabelAllocator.h"

#include "Core/Memory/HeapFault.h"
#include "Core/Memory/Sizes.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <malloc.h>

// The 16 bytes just before the user's bytes. The raw block starts `offset` bytes before them: 16, or the alignment
// when that is a larger power of two; for another multiple of 16 (48, say) as far as its place in the heap takes.
struct IphoneNewLabelAllocator::Prefix
{
    std::uint64_t size;
    std::uint32_t offset;
    // A mark in the high half and address bits in the low one. The
    // allocators of the engine keep their own mark in these bytes (a block header's ends in 0xDFA), the stack
    // allocator the high half of a pointer, and the C library the high half of a chunk size, so none of them can
    // look like this.
    std::uint32_t check;
};

namespace
{
constexpr std::uint32_t kMark = 0x4E44'0000;
constexpr std::size_t kPrefixSize = 16;
static_assert(kPrefixSize >= sizeof(std::uint64_t) + 2 * sizeof(std::uint32_t));

// Blocks of this many bytes or more get a mapping of their own from the C library, which goes back to the system at
// the free. Left to itself the C library raises that threshold to the size of every mapped block freed, up to 32 MiB,
// and then keeps such blocks in its heap, where their pages stay resident after the free and wherever they land next
// time: a block that comes and goes (a song's decoded samples at every play) made the process grow by its size again
// whenever the heap around its old place had changed. Setting the threshold keeps it where it is.
constexpr int kMappingThreshold = 256 * 1024;

std::uint32_t CheckFor(const void* block)
{
    return kMark | static_cast<std::uint32_t>((reinterpret_cast<std::uintptr_t>(block) >> 4) & 0xFFFF);
}

// The check, which threads read and claim with atomic instructions. They are the compiler's own, so that the
// functions below that skip the address sanitiser's checks skip them for these too.
std::uint32_t* CheckWordOf(const void* block)
{
    return reinterpret_cast<std::uint32_t*>(const_cast<std::byte*>(static_cast<const std::byte*>(block))) - 1;
}

// The block may come from another allocator, whose bytes before it the address sanitiser counts as its own.
__attribute__((no_sanitize("address"))) std::uint32_t ReadCheck(const void* block)
{
    return __atomic_load_n(CheckWordOf(block), __ATOMIC_RELAXED);
}

// Makes the calling thread the one that frees `block`, with one locked instruction: the mark goes, so that the bytes
// the C library takes back next never look like a live block of ours. A free that found the mark and then finds it
// gone overlapped another thread's and aborts, before it can touch memory that the C library may have handed on. No
// address check: the block may already be the C library's, which is what this finds out.
__attribute__((no_sanitize("address"))) void Claim(void* block)
{
    std::uint32_t expected = CheckFor(block);
    if (!__atomic_compare_exchange_n(CheckWordOf(block), &expected, 0, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
        AbortOnSecondFree(block);
}

// The offset from a raw block that is aligned to it; an alignment that is not a power of two has none, since no raw
// block is aligned to it.
std::size_t OffsetFor(std::size_t alignment)
{
    return std::max(kPrefixSize, alignment);
}

// The first place, a prefix or more past a 16-byte aligned raw block, that is a multiple of the alignment.
std::size_t OffsetFrom(const void* raw, std::size_t alignment)
{
    const auto address = reinterpret_cast<std::uintptr_t>(raw);
    return RoundUpToMultiple(address + kPrefixSize, alignment) - address;
}

} // namespace

IphoneNewLabelAllocator::IphoneNewLabelAllocator(const char* name) : BaseAllocator(name)
{
    mallopt(M_MMAP_THRESHOLD, kMappingThreshold);
}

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
    if (std::max(size, alignment) > kMaxAllocationSize)
        return nullptr;
    if (!std::has_single_bit(alignment))
    {
        // Room for the prefix and the way to the next multiple of the alignment past it.
        void* raw = std::malloc(kPrefixSize + alignment + size);
        if (raw == nullptr)
            return nullptr;
        const std::size_t offset = OffsetFrom(raw, alignment);
        Record(size, offset);
        return Lay(raw, size, offset);
    }
    const std::size_t offset = OffsetFor(alignment);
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

// Only a block with the plain prefix, staying so, is left to the C library's realloc; one that changes alignment is
// copied. The block is claimed throughout, and is ours again, as it was, when this fails.
void* IphoneNewLabelAllocator::Reallocate(void* block, std::size_t size, std::size_t alignment)
{
    if (!block)
        return Allocate(size, alignment);
    if (size > kMaxAllocationSize)
        return nullptr;
    Claim(block);
    const Prefix old = PrefixOf(block);
    if (old.offset == kPrefixSize && OffsetFor(alignment) == kPrefixSize)
    {
        if (void* raw = std::realloc(static_cast<std::byte*>(block) - kPrefixSize, kPrefixSize + size))
        {
            Release(old.size, kPrefixSize);
            Record(size, kPrefixSize);
            return Lay(raw, size, kPrefixSize);
        }
    }
    else if (void* moved = Allocate(size, alignment))
    {
        std::memcpy(moved, block, std::min<std::size_t>(size, old.size));
        Release(old.size, old.offset);
        std::free(static_cast<std::byte*>(block) - old.offset);
        return moved;
    }
    __atomic_store_n(CheckWordOf(block), CheckFor(block), __ATOMIC_RELEASE);
    return nullptr;
}

void IphoneNewLabelAllocator::Deallocate(void* block)
{
    if (!block)
        return;
    Claim(block);
    const Prefix prefix = PrefixOf(block);
    Release(prefix.size, prefix.offset);
    std::free(static_cast<std::byte*>(block) - prefix.offset);
}

bool IphoneNewLabelAllocator::Contains(const void* block) const
{
    if (block == nullptr)
        return false;
    const std::uint32_t check = ReadCheck(block);
    return check == CheckFor(block);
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

void IphoneNewLabelAllocator::Record(std::size_t size, std::size_t overhead)
{
    const std::size_t used = m_Used.fetch_add(size, std::memory_order_relaxed) + size;
    m_Overhead.fetch_add(overhead, std::memory_order_relaxed);
    m_Blocks.fetch_add(1, std::memory_order_relaxed);
    std::size_t peak = m_Peak.load(std::memory_order_relaxed);
    while (used > peak && !m_Peak.compare_exchange_weak(peak, used, std::memory_order_relaxed))
    {
    }
}

void IphoneNewLabelAllocator::Release(std::size_t size, std::size_t overhead)
{
    m_Used.fetch_sub(size, std::memory_order_relaxed);
    m_Overhead.fetch_sub(overhead, std::memory_order_relaxed);
    m_Blocks.fetch_sub(1, std::memory_order_relaxed);
}
