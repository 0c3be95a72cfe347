/*
 * Checks fixed-size block pools by the addresses they return, the errors they log and the bytes
 * counted under one label. Usage is compared with a figure taken at the start of the test, not
 * with zero. Container pools are exercised through a set, between runtime initialization and
 * cleanup.
 */
#include "Core/Memory/MemoryPool.h"
#include "Core/Memory/PoolAllocator.h"
#include "Core/Process/RuntimeInitializers.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/MemoryTest.h"

#include <gmock/gmock.h>

#include <set>

namespace
{
using PoolBubbleTest = MemoryTest;

constexpr MemoryLabel kLabel = MemoryLabel::PoolAlloc;

TEST_F(PoolBubbleTest, FillsABubbleInAddressOrderBeforeAddingAnother)
{
    const std::size_t usedBefore = UsedBytes(kLabel);
    MemoryPool pool("test", 12, 4096);
    auto* first = static_cast<char*>(pool.Allocate());
    const std::size_t usedWithOneBubble = UsedBytes(kLabel);
    // 4096 / 12 gives 341 whole blocks with 4 bytes left over, so indexes 0 to 340 use up the
    // first bubble exactly.
    for (int index = 1; index < 341; ++index)
        ASSERT_EQ(pool.Allocate(), first + 12 * index);

    pool.Deallocate(first + 12);
    pool.Deallocate(nullptr);
    EXPECT_EQ(pool.Allocate(), first + 12);
    EXPECT_EQ(UsedBytes(kLabel), usedWithOneBubble);
    pool.Allocate();
    EXPECT_GE(UsedBytes(kLabel), usedWithOneBubble + 4096);

    pool.DeallocateAll();
    EXPECT_EQ(UsedBytes(kLabel), usedBefore);
    // Nothing of the freed bubbles is handed out again: the next block comes from a new one.
    EXPECT_NE(pool.Allocate(), nullptr);
    EXPECT_EQ(UsedBytes(kLabel), usedWithOneBubble);
}

TEST_F(PoolBubbleTest, RefusesWhatItCannotServe)
{
    LogCapture log;
    MemoryPool tiny("test", 2, 64);
    // The block size of 2 is raised to 8, as the logged message shows, so 8 bytes fit and 9 do
    // not.
    EXPECT_NE(tiny.Allocate(8), nullptr);
    EXPECT_EQ(tiny.Allocate(9), nullptr);
    EXPECT_EQ(MemoryPool("test", 16, SIZE_MAX).Allocate(), nullptr);
    EXPECT_THAT(log.Errors(),
                testing::ElementsAre("requested larger amount than block size! requested: 9, blocksize: 8",
                                     testing::StartsWith("Could not allocate memory"), "out of memory!"));
}

TEST_F(PoolBubbleTest, ContainerPoolsGoAtRuntimeCleanupAndComeBackOnUse)
{
    const std::size_t usedBefore = UsedBytes(kLabel);
    for (int run = 0; run < 2; ++run)
    {
        ExecuteRuntimeInitializations();
        EXPECT_THAT((std::set<int, std::less<>, PoolAllocator<int>>{3, 1, 2}), testing::ElementsAre(1, 2, 3));
        // The set is already destroyed here, so the bytes still counted are the pool's own, held
        // until the cleanup below.
        EXPECT_GT(UsedBytes(kLabel), usedBefore + 32768);
        ExecuteRuntimeCleanups();
        EXPECT_EQ(UsedBytes(kLabel), usedBefore);
    }
}
} // namespace
