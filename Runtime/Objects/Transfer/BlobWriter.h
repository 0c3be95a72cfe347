// Lays a graph of plain structures out as one relocatable block of bytes. Structures refer to each
// other by offset pointers, which hold the distance from the field to its target, or 0 for none.
// The writer of a structure opens a block if ShouldBeginBlock(), writes its fields in order, each
// pointer followed at once by its target, and ends the block it opened.
//
// In the native layout a pointer field is a signed 32-bit offset and a reserved zero word. No
// address is cached in it: readers add the offset to the field's own address.
#pragma once

#include "Core/Containers/dynamic_array.h"
#include "Objects/Transfer/TransferFwd.h"

#include <type_traits>
#include <vector>

class BlobWriter
{
public:
    // What ReduceCopy needs to know of an offset pointer.
    struct PendingTarget
    {
        static constexpr std::size_t kNone = 0xfffff;

        // A real target never lies at its own pointer, whatever their positions.
        bool Exists() const { return pointerPosition != targetPosition; }

        std::size_t pointerPosition = kNone;
        std::size_t targetPosition = kNone;
        std::size_t sizeBeforeTarget = kNone;
    };

    // Appends to `output`, which must outlive the writer. kTransferSwapBytes swaps pointer fields.
    BlobWriter(dynamic_array<std::uint8_t>& output, TransferFlags flags, std::int32_t buildTarget);

    bool HasNoTarget() const { return m_BuildTarget == kNoBuildTarget; }
    std::size_t GetPointerFieldSize() const;
    void SetFoldsCopies(bool fold) { m_FoldsCopies = fold; }

    // True for the root and for the target of a pointer; false for a structure held by value.
    bool ShouldBeginBlock() const { return m_ShouldBeginBlock; }

    // Appends `size` zero bytes for the structure at `source`. Alignments are powers of two.
    void BeginBlock(std::size_t size, const void* source, std::size_t align);
    void EndBlock() { m_Blocks.pop_back(); }
    const void* GetBlockSource() const { return m_Blocks.back().source; }

    // Writes the next field of the open block at its own alignment.
    template <class T>
    requires std::is_trivially_copyable_v<T>
    void WriteField(const T& value) { WriteAt(ClaimField(sizeof(T), alignof(T)), &value, sizeof(T)); }

    // Pads the open block up to the next multiple of `align` of its own start: the end of an array element.
    void AlignField(std::size_t align) { ClaimField(0, align); }

    // Writes the next field as a pointer to the block that is opened next, with that alignment.
    PendingTarget WriteOffsetPointer(bool hasTarget, std::size_t align);

    void WritePointerValue(std::size_t position, std::int64_t value);

    // Call after the target is written. When folding, drops it in favour of equal earlier bytes.
    void ReduceCopy(const PendingTarget& target, std::size_t align);

private:
    struct Block
    {
        std::size_t start;
        std::size_t position;
        const void* source;
        std::size_t size;
    };

    bool IsFinished(std::size_t offset, std::size_t size) const;
    std::size_t ClaimField(std::size_t size, std::size_t align);
    void WriteAt(std::size_t position, const void* bytes, std::size_t size);

    dynamic_array<std::uint8_t>& m_Output;
    std::vector<Block> m_Blocks;
    std::int32_t m_BuildTarget;
    std::size_t m_OffsetSize;
    bool m_SwapsBytes;
    bool m_ShouldBeginBlock = true;
    bool m_FoldsCopies = false;
};
