/*
 * Checks the bytes of a blob whose root holds one offset pointer per leaf and then the number 99,
 * with the pointed-to numbers placed behind the root. WriteBlob drives the writer in the order it
 * needs: a pointer, its target's block if there is one, then the attempt to fold that block into
 * an equal one.
 */
#include "Objects/Transfer/BlobWriter.h"
#include "Tests/Objects/Transfer/StoredForm.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using Leaf = std::optional<int>;

// A root of one pointer for each leaf, followed by a number.
Bytes WriteBlob(const std::vector<Leaf>& leaves, std::int32_t target, TransferFlags flags = kNoTransferFlags,
                bool fold = false, std::size_t leafAlign = 4)
{
    dynamic_array<std::uint8_t> output;
    BlobWriter writer(output, flags, target);
    writer.SetFoldsCopies(fold);
    writer.BeginBlock(leaves.size() * writer.GetPointerFieldSize() + sizeof(int), &leaves, 16);
    for (const Leaf& leaf : leaves)
    {
        const auto pending = writer.WriteOffsetPointer(leaf.has_value(), leafAlign);
        // An empty leaf gets a null pointer and no block, which also keeps the code below from
        // reading a missing value.
        if (writer.ShouldBeginBlock())
        {
            writer.BeginBlock(sizeof(int), &leaf, leafAlign);
            writer.WriteField(*leaf);
            writer.EndBlock();
        }
        writer.ReduceCopy(pending, leafAlign);
    }
    writer.WriteField(99);
    writer.EndBlock();
    return Bytes(output.begin(), output.end());
}

constexpr std::int32_t kNarrowTarget = 9;
constexpr std::int32_t kWideTarget = 19;
} // namespace

TEST(BlobWriter, PointersHoldTheDistanceToTheirAlignedTarget)
{
    // Distances count from the pointer field itself. The second wide pointer lies at byte 8 and
    // its target at 20, hence 12.
    EXPECT_EQ(WriteBlob({std::nullopt, 7}, kNoBuildTarget), Pack(0, 0, 12, 0, 99, 7));
    EXPECT_EQ(WriteBlob({7}, kNarrowTarget, kNoTransferFlags, false, 16), Pack(16, 99, 0, 0, 7));
}

TEST(BlobWriter, ATargetChoosesWidthAndByteOrderOfPointers)
{
    EXPECT_EQ(WriteBlob({7}, kWideTarget), Pack(12, 0, 99, 7));
    // Swapped as one 64-bit value, 12 has its set byte at the very end, in the second word. The
    // plain numbers stay unswapped.
    EXPECT_EQ(WriteBlob({7}, kWideTarget, kTransferSwapBytes), Pack(0, 12 << 24, 99, 7));
    EXPECT_EQ(WriteBlob({7}, kNarrowTarget, kTransferSwapBytes), Pack(8 << 24, 99, 7));

    // The targets of 64-bit devices, and only they, take wide pointers.
    for (const std::int32_t wide : {19, 22, 24, 25})
        EXPECT_EQ(WriteBlob({7}, wide), Pack(12, 0, 99, 7)) << wide;
    for (const std::int32_t narrow : {9, 20, 23, 26})
        EXPECT_EQ(WriteBlob({7}, narrow), Pack(8, 99, 7)) << narrow;
}

TEST(BlobWriter, FoldingSharesEqualTargetsButNotFieldsStillToBeWritten)
{
    EXPECT_EQ(WriteBlob({7, 7}, kNarrowTarget), Pack(12, 12, 99, 7, 7));
    // The second pointer, at byte 4, now shares the 7 at byte 12, hence 8.
    EXPECT_EQ(WriteBlob({7, 7}, kNarrowTarget, kNoTransferFlags, /*fold=*/true), Pack(12, 8, 99, 7));
    // When the 0 is compared, the root's number is not written yet and may look like an equal 0;
    // the target must still stay separate.
    EXPECT_EQ(WriteBlob({0}, kNarrowTarget, kNoTransferFlags, /*fold=*/true), Pack(8, 99, 0));
}
