/*
 * Measures a block writer by the allocator's own byte count: it must hold the blocks it was asked
 * for, trim them to the written length and give everything back when it goes out of scope.
 */
#include "Objects/Cloning/BlockMemoryCacheWriter.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/MemoryTest.h"

#include <gmock/gmock.h>

namespace
{
using BlockMemoryCacheWriterTest = MemoryTest;

TEST_F(BlockMemoryCacheWriterTest, KeepsTheBlocksThatWereWrittenAndFreesTheRest)
{
    const std::size_t before = UsedBytes(MemoryLabel::IOTemp);
    {
        BlockMemoryCacheWriter writer(MemoryLabel::IOTemp);
        EXPECT_EQ(writer.GetBlockSize(), 256u);
        EXPECT_EQ(writer.GetSourceName(), "MemoryStream");

        // Block 3 is the first one locked, so blocks 0 to 2 have to come into being with it; the
        // check for at least 4 * 256 bytes rests on that.
        const std::span<std::uint8_t> fourth = writer.LockBlock(3);
        ASSERT_EQ(fourth.size(), 256u);
        fourth.back() = 7;
        writer.UnlockBlock(3);
        writer.LockBlock(1).front() = 9;
        EXPECT_EQ(writer.GetLockCount(), 1);
        writer.UnlockBlock(1);
        const std::size_t fourBlocks = UsedBytes(MemoryLabel::IOTemp) - before;
        EXPECT_GE(fourBlocks, 4 * 256u);
        EXPECT_EQ(writer.GetBlocks()[3][255], 7);

        // 300 bytes fill the first block and part of the second.
        EXPECT_TRUE(writer.FinishWriting(300));
        EXPECT_EQ(writer.GetLength(), 300u);
        // Two blocks of 256 bytes cover the 300, so exactly half of the cost of four remains,
        // whatever a block costs beyond its 256 bytes.
        EXPECT_EQ(UsedBytes(MemoryLabel::IOTemp) - before, fourBlocks / 2);
        EXPECT_EQ(writer.GetBlocks()[1][0], 9);

        const LogCapture log;
        EXPECT_EQ(writer.GetAddressOfMemory(), nullptr);
        EXPECT_THAT(log.Errors(), testing::ElementsAre("GetAddressOfMemory called on CacheWriterBase which does not "
                                                       "support it"));
    }
    EXPECT_EQ(UsedBytes(MemoryLabel::IOTemp), before);
}
} // namespace
