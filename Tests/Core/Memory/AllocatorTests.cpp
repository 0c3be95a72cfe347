#include "Core/Memory/Allocators/DynamicHeapAllocator.h"
#include "Core/Memory/Allocators/LowLevelAllocator.h"
#include "Core/Memory/Allocators/StackAllocator.h"
#include "Core/Memory/Allocators/VeltoDefaultAllocator.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/MemoryTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace
{
constexpr std::size_t kAlignment = 16;
constexpr std::size_t kPoolSize = 65536;
constexpr std::size_t kStackSize = 1024;

TEST(DefaultAllocator, KnowsExactlyItsLiveBlocksAndCountsThem)
{
    VeltoDefaultAllocator<LowLevelAllocator> allocator("test");
    auto* block = static_cast<char*>(allocator.Allocate(100, 32));
    EXPECT_TRUE(allocator.Contains(block));
    EXPECT_FALSE(allocator.Contains(block + 16));
    EXPECT_FALSE(allocator.Contains(reinterpret_cast<void*>(UINTPTR_MAX)));
    EXPECT_EQ(allocator.GetPtrSize(block), 100u);
    EXPECT_EQ(allocator.GetReservedSize(), 100u + 32 + 11);

    allocator.Deallocate(block);
    EXPECT_FALSE(allocator.Contains(block));
    EXPECT_EQ(allocator.GetAllocatedWithOverheadSize(), 0u);
    EXPECT_EQ(allocator.GetReservedSize(), 0u);
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 100u);
}

class HeapAllocatorTest : public testing::Test
{
protected:
    DynamicHeapAllocator<LowLevelAllocator> m_Heap{kPoolSize, 256, "test"};
};

TEST_F(HeapAllocatorTest, PoolsAndLargeBlocksGoBackToTheSystemAtOnce)
{
    void* small = m_Heap.Allocate(16, kAlignment);
    void* large = m_Heap.Allocate(kPoolSize / 4, kAlignment);
    EXPECT_EQ(m_Heap.GetReservedSize(), kPoolSize + kPoolSize / 4);
    void* medium = m_Heap.Allocate(1000, kAlignment);
    m_Heap.Deallocate(large);
    EXPECT_EQ(m_Heap.GetReservedSize(), 2 * kPoolSize) << "small and medium blocks have separate pools";

    std::array<int, 11> counts{7};
    m_Heap.FillFreeBlockHistogram(counts);
    m_Heap.FillUsedBlockHistogram(counts);
    EXPECT_THAT(counts, testing::ElementsAre(0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 3));

    m_Heap.Deallocate(small);
    m_Heap.Deallocate(medium);
    EXPECT_EQ(m_Heap.GetReservedSize(), 0u);
}

TEST_F(HeapAllocatorTest, NoticesOverrunsAndForeignBlocks)
{
    auto* block = static_cast<char*>(m_Heap.Allocate(10, 64));
    EXPECT_TRUE(m_Heap.CheckIntegrity());
    block[10] = 0;
    EXPECT_FALSE(m_Heap.CheckIntegrity());

    LogCapture log;
    m_Heap.Deallocate(&log);
    EXPECT_THAT(log.Errors(), testing::ElementsAre("Could not find reallocpointer in LargeAllocationlist"));
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), 10u);
}

// A request that neither a pool nor the system can serve answers null, says so, and leaves the heap as it was.
TEST_F(HeapAllocatorTest, ARequestTheSystemRefusesAnswersNullAndSaysSo)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(m_Heap.Allocate(SIZE_MAX / 4, kAlignment), nullptr);
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                testing::HasSubstr("DynamicHeapAllocator out of memory - Could not get memory for large allocation"));
    EXPECT_EQ(m_Heap.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(m_Heap.GetReservedSize(), 0u);
}

// The fallback heap's pools would take a freed block into their lists again and hand it out twice: while its pool
// lives, a second free or a reallocation of a freed block ends the process, naming the block. The address sanitiser
// finds the read of the freed header first.
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kSecondFreeReport = "AddressSanitizer: use-after-poison.*IsLive";
#else
constexpr const char* kSecondFreeReport = "Heap fault: the block at 0x[0-9a-f]+ was freed twice";
#endif

TEST(HeapAllocatorDeathTest, ASecondFreeOfAPoolBlockAborts)
{
    const std::function<void(DynamicHeapAllocator<LowLevelAllocator>&, void*)> kSecondFrees[] = {
        [](auto& heap, void* block) { heap.Deallocate(block); },
        [](auto& heap, void* block) { static_cast<void>(heap.Reallocate(block, 20, kAlignment)); },
        [](auto& heap, void* block) { static_cast<void>(heap.Reallocate(block, 4000, kAlignment)); },
        [](auto& heap, void* block) { static_cast<void>(heap.Reallocate(block, 100, 256)); },
    };
    for (const auto& secondFree : kSecondFrees)
    {
        EXPECT_DEATH(
            {
                DynamicHeapAllocator<LowLevelAllocator> heap(kPoolSize, 256, "test");
                void* kept = heap.Allocate(100, kAlignment);
                void* block = heap.Allocate(100, kAlignment);
                heap.Deallocate(block);
                secondFree(heap, block);
                heap.Deallocate(kept);
            },
            kSecondFreeReport);
    }

    // A block that a reallocation moved is freed at its old place.
    EXPECT_DEATH(
        {
            DynamicHeapAllocator<LowLevelAllocator> heap(kPoolSize, 256, "test");
            void* block = heap.Allocate(100, kAlignment);
            void* after = heap.Allocate(100, kAlignment);
            // The neighbour leaves no room in place. Ending with success fails the test.
            if (heap.Reallocate(block, 2000, kAlignment) == block)
                std::exit(0);
            heap.Deallocate(block);
            heap.Deallocate(after);
        },
        kSecondFreeReport);
}

// Reallocations in place and by a move keep their contents, and the live marks let every block go once.
TEST_F(HeapAllocatorTest, ReallocatedBlocksKeepTheirBytesAndFreeOnce)
{
    auto* block = static_cast<char*>(m_Heap.Allocate(100, kAlignment));
    void* neighbour = m_Heap.Allocate(100, kAlignment);
    std::memset(block, 7, 100);
    block = static_cast<char*>(m_Heap.Reallocate(block, 40, kAlignment));
    block = static_cast<char*>(m_Heap.Reallocate(block, 3000, kAlignment));
    block = static_cast<char*>(m_Heap.Reallocate(block, 3000, 256));
    EXPECT_EQ(std::count(block, block + 40, 7), 40);
    EXPECT_TRUE(m_Heap.CheckIntegrity());
    m_Heap.Deallocate(block);
    m_Heap.Deallocate(neighbour);
    EXPECT_EQ(m_Heap.GetReservedSize(), 0u);
}

class StackAllocatorTest : public MemoryTest
{
protected:
    char* Allocate(std::size_t size) { return static_cast<char*>(m_Stack.Allocate(size, kAlignment)); }
    char* Resize(char* block, std::size_t size)
    {
        return static_cast<char*>(m_Stack.Reallocate(block, size, kAlignment));
    }

    StackAllocator m_Stack{kStackSize, "test"};
};

TEST_F(StackAllocatorTest, OnlyTheTopBlockGrowsInPlaceButAnyBlockShrinksThere)
{
    char* lower = std::strcpy(Allocate(16), "lower");
    char* upper = Allocate(16);
    EXPECT_EQ(Resize(lower, 8), lower);
    EXPECT_EQ(Resize(upper, 500), upper);
    char* moved = Resize(lower, 32);
    EXPECT_GT(moved, upper);
    EXPECT_STREQ(moved, "lower");
}

TEST_F(StackAllocatorTest, OverflowBlocksCanBeResizedAndFreedBelowTheTop)
{
    const std::size_t overflowBefore = UsedBytes(MemoryLabel::TempOverflow);
    char* lower = std::strcpy(Allocate(kStackSize), "lower");
    char* upper = Allocate(16);
    EXPECT_GT(UsedBytes(MemoryLabel::TempOverflow), overflowBefore + kStackSize);

    lower = Resize(lower, 100 * kStackSize);
    EXPECT_STREQ(lower, "lower");
    EXPECT_TRUE(m_Stack.Contains(lower));
    m_Stack.Deallocate(lower);
    m_Stack.Deallocate(upper);
    EXPECT_EQ(UsedBytes(MemoryLabel::TempOverflow), overflowBefore);
    EXPECT_EQ(m_Stack.GetAllocatedWithOverheadSize(), 0u);
}
} // namespace
