/*
 * Lays out and checks the padding, header and guard word around a block. Create writes all three
 * into raw memory. From the header, GetRawMemory leads back to the raw start, while InRawMemory
 * finds the header from there. IsIntact compares the mark and the guard, whereas SetLive changes
 * the mark alone.
 */
#include "Core/Memory/Allocators/BlockHeader.h"

#include "Core/Memory/Sizes.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace
{
using Word = std::uint32_t;

constexpr Word kGuard = 0xFDFDFDFD;
constexpr Word kFiller = 0xAAAAAAAA;
constexpr std::uint16_t kMark = 0xDFA;
// The largest value that the four bits of m_AlignmentLog2 can hold.
constexpr std::size_t kMaxAlignmentLog2 = 15;

static_assert(sizeof(BlockHeader) == 8);

std::size_t OverheadFor(std::size_t alignment)
{
    // Assumes the worst start address: for an alignment of 16 this is 15 + 8 + 4 = 27 bytes.
    return SaturatingAdd(alignment - 1, sizeof(BlockHeader) + sizeof(kGuard));
}

std::size_t PaddingFor(const void* raw, std::size_t alignment)
{
    // It is the user pointer behind the header that must be aligned: a raw address of 32 needs 8
    // bytes of padding for 16, and one of 40 needs none.
    return PaddingToMultiple(reinterpret_cast<std::uintptr_t>(raw) + sizeof(BlockHeader), alignment);
}
} // namespace

BlockHeader::BlockHeader(std::size_t size, std::size_t alignment, bool hasPadding, int allocatorIdentifier)
    : m_HasPadding(hasPadding), m_Size(size), m_AllocatorIdentifier(allocatorIdentifier),
      m_AlignmentLog2(std::min<std::size_t>(std::bit_width(alignment) - 1, kMaxAlignmentLog2)), m_Mark(kMark)
{
}

std::size_t BlockHeader::GetRawSize(std::size_t size, std::size_t alignment)
{
    return SaturatingAdd(size, OverheadFor(alignment));
}

void* BlockHeader::Create(void* raw, std::size_t size, std::size_t alignment, int allocatorIdentifier)
{
    const std::size_t padding = PaddingFor(raw, alignment);
    Word* paddingEnd = std::fill_n(static_cast<Word*>(raw), padding / sizeof(Word), kFiller);
    if (padding != 0)
        paddingEnd[-1] = static_cast<Word>(padding);

    void* block = new (paddingEnd) BlockHeader(size, alignment, padding != 0, allocatorIdentifier) + 1;
    // Copied bytewise because a block of odd size leaves the guard unaligned.
    std::memcpy(static_cast<std::byte*>(block) + size, &kGuard, sizeof(kGuard));
    return block;
}

void* BlockHeader::Recreate(void* raw, std::size_t oldOffset, std::size_t keptBytes, std::size_t size,
                            std::size_t alignment, int allocatorIdentifier)
{
    auto* bytes = static_cast<std::byte*>(raw);
    const std::size_t offset = PaddingFor(raw, alignment) + sizeof(BlockHeader);
    // Must come before Create, whose padding, header and guard could overwrite contents still at
    // the old place. The two ranges may overlap.
    if (offset != oldOffset)
        std::memmove(bytes + offset, bytes + oldOffset, keptBytes);
    return Create(raw, size, alignment, allocatorIdentifier);
}

const BlockHeader& BlockHeader::InRawMemory(const void* raw)
{
    // Behind the filler comes the padding's length. Padding is at least two words, as raw memory is 8-byte aligned.
    const auto* word = static_cast<const Word*>(raw);
    if (*word == kFiller)
    {
        // With 24 bytes of padding this passes five fillers and stops at the length, which the
        // next step skips.
        while (*word == kFiller)
            ++word;
        ++word;
    }
    return *reinterpret_cast<const BlockHeader*>(word);
}

std::size_t BlockHeader::GetOverhead() const
{
    return OverheadFor(std::size_t{1} << m_AlignmentLog2);
}

void* BlockHeader::GetRawMemory() const
{
    return const_cast<std::byte*>(reinterpret_cast<const std::byte*>(this)) - GetPadding();
}

bool BlockHeader::IsIntact() const
{
    const std::byte* end = reinterpret_cast<const std::byte*>(this + 1) + m_Size;
    // Testing the mark first avoids looking for the guard by the size in a header whose mark is
    // gone.
    return m_Mark == kMark && std::memcmp(end, &kGuard, sizeof(kGuard)) == 0;
}

bool BlockHeader::IsLive() const
{
    return m_Mark == kMark;
}

void BlockHeader::SetLive(void* block, bool isLive)
{
    static_cast<BlockHeader*>(block)[-1].m_Mark = isLive ? kMark : 0;
}

std::size_t BlockHeader::GetPadding() const
{
    // Without the flag, the word in front lies outside this block's raw memory and must not be
    // read.
    return m_HasPadding ? reinterpret_cast<const Word*>(this)[-1] : 0;
}
