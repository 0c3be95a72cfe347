/*
 * Builds a blob of nested blocks in one growing buffer, where a pointer is stored as the distance
 * from its own field to its target. WriteOffsetPointer claims the field and works out where the
 * target will start; once the target is written, ReduceCopy may drop it and aim the pointer at
 * equal bytes further up. Fields go into the last block of m_Blocks, so a block must be open
 * before one is claimed.
 */
#include "Objects/Transfer/BlobWriter.h"

#include "Objects/Transfer/StreamAlignment.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <span>

namespace
{
constexpr std::array kTargetsWithWidePointers = {19, 22, 24, 25};
constexpr std::size_t kNativeReservedBytes = 4;

std::size_t AlignUp(std::size_t position, std::size_t align)
{
    return position + GetPadding(position, align);
}

// Both are made signed first, so a target further up gives a negative distance: from 40 to 16 is
// -24.
std::int64_t GetDistance(std::size_t from, std::size_t to)
{
    return static_cast<std::int64_t>(to) - static_cast<std::int64_t>(from);
}
} // namespace

BlobWriter::BlobWriter(dynamic_array<std::uint8_t>& output, TransferFlags flags, std::int32_t buildTarget)
    : m_Output(output), m_BuildTarget(buildTarget),
      m_OffsetSize(std::ranges::count(kTargetsWithWidePointers, buildTarget) != 0 ? sizeof(std::int64_t)
                                                                                  : sizeof(std::int32_t)),
      m_SwapsBytes((flags & kTransferSwapBytes) != 0)
{
}

// The extra bytes without a build target are claimed but not written, so they keep the block's
// zero fill.
std::size_t BlobWriter::GetPointerFieldSize() const
{
    return m_OffsetSize + (HasNoTarget() ? kNativeReservedBytes : 0);
}

void BlobWriter::BeginBlock(std::size_t size, const void* source, std::size_t align)
{
    const std::size_t start = AlignUp(m_Output.size(), align);
    m_Blocks.push_back({start, 0, source, size});
    // The fill covers the gap before the block as well, so padding is zero and cannot make equal
    // data compare as different.
    m_Output.resize_initialized(start + size, 0);
    m_ShouldBeginBlock = false;
}

BlobWriter::PendingTarget BlobWriter::WriteOffsetPointer(bool hasTarget, std::size_t align)
{
    m_ShouldBeginBlock = hasTarget;
    const std::size_t position = ClaimField(GetPointerFieldSize(), alignof(std::int32_t));
    // Claiming a field does not grow the output, so this is where the next block starts if it has
    // the same alignment. With 10 bytes written and an alignment of 8, the target is 16, and a
    // pointer at 4 stores 12.
    const std::size_t target = AlignUp(m_Output.size(), align);
    WritePointerValue(position, hasTarget ? GetDistance(position, target) : 0);
    return hasTarget ? PendingTarget{position, target, m_Output.size()} : PendingTarget{};
}

void BlobWriter::WritePointerValue(std::size_t position, std::int64_t value)
{
    // Little-endian: the first four bytes are the narrow form of the value.
    std::array<std::uint8_t, sizeof(value)> bytes;
    std::memcpy(bytes.data(), &value, sizeof(value));
    // Only the bytes that get written are reversed. Reversing all eight for a four-byte offset
    // would bring the zero upper half to the front.
    if (m_SwapsBytes)
        std::ranges::reverse(std::span(bytes).first(std::min(m_OffsetSize, bytes.size())));
    WriteAt(position, bytes.data(), m_OffsetSize);
}

void BlobWriter::ReduceCopy(const PendingTarget& target, std::size_t align)
{
    if (!m_FoldsCopies || !target.Exists() || m_Output.size() <= target.targetPosition)
        return;

    // Only bytes that outlast the shrinking can stand in for the target.
    const std::size_t size = m_Output.size() - target.targetPosition;
    for (std::size_t offset = 0; offset + size <= target.sizeBeforeTarget; offset += align)
    {
        if (IsFinished(offset, size) &&
            std::memcmp(m_Output.data() + offset, m_Output.data() + target.targetPosition, size) == 0)
        {
            WritePointerValue(target.pointerPosition, GetDistance(target.pointerPosition, offset));
            // Shrinks to the size before the target's padding, so the gap goes too.
            m_Output.resize_uninitialized(target.sizeBeforeTarget);
            return;
        }
    }
}

bool BlobWriter::IsFinished(std::size_t offset, std::size_t size) const
{
    // An open block has fields still to come, and its latest pointer may yet be rewritten.
    return std::ranges::none_of(
        m_Blocks, [&](const Block& block) { return offset < block.start + block.size && block.start < offset + size; });
}

std::size_t BlobWriter::ClaimField(std::size_t size, std::size_t align)
{
    Block& block = m_Blocks.back();
    // Positions are counted within the block: after 5 bytes, a four-byte field aligned to 4 lies
    // at 8, and the next starts from 12.
    const std::size_t position = AlignUp(block.position, align);
    block.position = position + size;
    assert(block.position <= block.size);
    return block.start + position;
}

void BlobWriter::WriteAt(std::size_t position, const void* bytes, std::size_t size)
{
    // The output is short only when memory ran out, which the heap has reported.
    if (position + size <= m_Output.size())
        std::memcpy(m_Output.data() + position, bytes, size);
}
