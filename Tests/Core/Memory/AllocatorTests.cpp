#include "Core/Memory/Allocators/BlockHeader.h"
#include "Core/Memory/Allocators/DynamicHeapAllocator.h"
#include "Core/Memory/Allocators/LowLevelAllocator.h"
#include "Core/Memory/Allocators/StackAllocator.h"
#include "Core/Memory/Allocators/TLSAllocator.h"
#include "Core/Memory/Allocators/VeltoDefaultAllocator.h"
#include "Core/Memory/Poison.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/MemoryTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

#include <malloc.h>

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

// The nodes of the live-block index count as overhead while a block lies below them, and go with the last one.
TEST(DefaultAllocator, CountsItsIndexUntilItsLastBlockGoes)
{
    VeltoDefaultAllocator<LowLevelAllocator> allocator("test");
    allocator.Deallocate(nullptr);
    void* block = allocator.Reallocate(nullptr, 100, kAlignment);
    ASSERT_TRUE(allocator.Contains(block));
    EXPECT_EQ(allocator.GetUserPointer(block), block);
    const std::size_t withIndex = allocator.GetAllocatedWithOverheadSize();
    EXPECT_GT(withIndex, 100u + kAlignment + 11);

    allocator.Deallocate(block);
    EXPECT_EQ(allocator.GetAllocatedWithOverheadSize(), 0u);
    block = allocator.Allocate(100, kAlignment);
    EXPECT_EQ(allocator.GetAllocatedWithOverheadSize(), withIndex);
    allocator.Deallocate(block);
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

// The pool keeps its own flags in memory that it does not hand out, so the test flips them as the pool itself does.
[[gnu::no_sanitize_address]] void FlipBits(unsigned char* byte, unsigned char bits)
{
    *byte ^= bits;
}

TEST_F(HeapAllocatorTest, NoticesOverrunsAndForeignBlocks)
{
    auto* block = static_cast<unsigned char*>(m_Heap.Allocate(10, 64));
    EXPECT_TRUE(m_Heap.CheckIntegrity());
    // The block is the first of its pool, whose size word says that no free block lies before it.
    auto* raw = static_cast<unsigned char*>(BlockHeader::Of(block).GetRawMemory());
    const struct
    {
        unsigned char* byte;
        unsigned char bits;
        const char* what;
    } damages[] = {
        {block + 10, 0xFF, "the guard after the block"},
        {block - 1, 0xFF, "the mark of its header"},
        {raw - sizeof(std::size_t), 2, "the pool's own flags"},
    };
    for (const auto& damage : damages)
    {
        FlipBits(damage.byte, damage.bits);
        EXPECT_FALSE(m_Heap.CheckIntegrity()) << damage.what;
        FlipBits(damage.byte, damage.bits);
        EXPECT_TRUE(m_Heap.CheckIntegrity()) << damage.what;
    }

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
    {
        const LogCapture log;
        m_Heap.Deallocate(nullptr);
        EXPECT_TRUE(log.IsEmpty());
    }
    auto* block = static_cast<char*>(m_Heap.Reallocate(nullptr, 100, kAlignment));
    ASSERT_TRUE(m_Heap.Contains(block));
    void* neighbour = m_Heap.Allocate(100, kAlignment);
    std::memset(block, 7, 100);
    EXPECT_EQ(m_Heap.Reallocate(block, 40, kAlignment), block) << "a block shrinks where it is";
    block = static_cast<char*>(m_Heap.Reallocate(block, 3000, kAlignment));
    block = static_cast<char*>(m_Heap.Reallocate(block, 3000, 256));
    EXPECT_EQ(std::count(block, block + 40, 7), 40);
    EXPECT_TRUE(m_Heap.CheckIntegrity());
    m_Heap.Deallocate(block);
    m_Heap.Deallocate(neighbour);
    EXPECT_EQ(m_Heap.GetReservedSize(), 0u);
}

// Pools that hold three blocks of kBlock bytes each. A request goes to the pool that served last; when that one is
// full, the others are tried from the oldest, and one of them that serves goes to the front.
TEST(HeapAllocatorPoolTest, TheFrontPoolServesFirstThenTheOldestThatCan)
{
    constexpr std::size_t kSmallPool = 16384;
    constexpr std::size_t kBlock = 3000;
    DynamicHeapAllocator<LowLevelAllocator> heap(kSmallPool, 0, "test");
    const auto allocate = [&] { return heap.Allocate(kBlock, kAlignment); };
    void* first[3];
    std::ranges::generate(first, allocate);
    EXPECT_EQ(heap.GetReservedSize(), kSmallPool);
    void* second[3] = {allocate()};
    EXPECT_EQ(heap.GetReservedSize(), 2 * kSmallPool);

    // The new pool is at the front, and serves though the first one has room again.
    heap.Deallocate(first[1]);
    second[1] = allocate();
    EXPECT_NE(second[1], first[1]);
    second[2] = allocate();
    // The front pool is full: the first one serves from the room that the same request left.
    EXPECT_EQ(allocate(), first[1]);
    EXPECT_EQ(heap.GetReservedSize(), 2 * kSmallPool);
    // It is at the front now.
    heap.Deallocate(second[2]);
    heap.Deallocate(first[0]);
    EXPECT_EQ(allocate(), first[0]);

    for (void* block : {first[0], first[1], first[2], second[0], second[1]})
        heap.Deallocate(block);
    EXPECT_EQ(heap.GetReservedSize(), 0u);
}

TEST(HeapAllocatorPoolTest, DestroyingTheHeapGivesBackItsPoolsAndLargeBlocks)
{
#ifdef VELTO_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitiser's allocator serves the blocks, and the C library's count does not see them";
#else
    // The C library's bytes in use.
    const auto mallocated = [] {
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    };
    const std::size_t before = mallocated();
    {
        DynamicHeapAllocator<LowLevelAllocator> heap(kPoolSize, 256, "test");
        ASSERT_NE(heap.Allocate(16, kAlignment), nullptr);
        ASSERT_NE(heap.Allocate(1000, kAlignment), nullptr);
        ASSERT_NE(heap.Allocate(kPoolSize, kAlignment), nullptr);
        EXPECT_GT(mallocated(), before + 3 * kPoolSize);
    }
    EXPECT_LT(mallocated(), before + kPoolSize / 2);
#endif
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
    // Resized in its own memory, not copied above the block on top.
    EXPECT_LT(UsedBytes(MemoryLabel::TempOverflow), overflowBefore + 100 * kStackSize + kStackSize / 2);
    EXPECT_TRUE(m_Stack.Contains(lower));
    m_Stack.Deallocate(lower);
    m_Stack.Deallocate(upper);
    EXPECT_EQ(UsedBytes(MemoryLabel::TempOverflow), overflowBefore);
    EXPECT_EQ(m_Stack.GetAllocatedWithOverheadSize(), 0u);
}

TEST_F(StackAllocatorTest, DestroyingTheAllocatorEndsItsOverflowBlocks)
{
    const std::size_t overflowBefore = UsedBytes(MemoryLabel::TempOverflow);
    {
        StackAllocator stack(kStackSize, "test");
        for (const std::size_t size : {std::size_t{16}, 2 * kStackSize, std::size_t{16}})
            ASSERT_NE(stack.Allocate(size, kAlignment), nullptr);
        EXPECT_GT(UsedBytes(MemoryLabel::TempOverflow), overflowBefore + 2 * kStackSize);
    }
    EXPECT_EQ(UsedBytes(MemoryLabel::TempOverflow), overflowBefore);
}

// The buffer counts as reserved from the start; a block is released once however often it is freed, and while the
// stack is empty not even its buffer is its own.
TEST_F(StackAllocatorTest, CountsItsBufferAndEachBlockOnce)
{
    EXPECT_EQ(m_Stack.GetReservedSize(), kStackSize);
    m_Stack.Deallocate(nullptr);
    char* lower = static_cast<char*>(m_Stack.Reallocate(nullptr, 16, kAlignment));
    char* upper = Allocate(32);
    EXPECT_TRUE(m_Stack.Contains(lower));
    m_Stack.Deallocate(lower);
    m_Stack.Deallocate(lower);
    EXPECT_EQ(m_Stack.GetAllocatedMemorySize(), 32u);
    m_Stack.Deallocate(upper);
    EXPECT_EQ(m_Stack.GetAllocatedWithOverheadSize(), 0u);
    EXPECT_FALSE(m_Stack.Contains(lower));
}

// On a thread that the engine never made, the temporary allocator has no stack until it is given one, and keeps the
// first it is given.
TEST(TLSAllocatorTest, PassesEachCallToTheThreadsOwnStack)
{
    std::thread([] {
        TLSAllocator temporary("test");
        StackAllocator first(kStackSize, "first");
        StackAllocator second(kStackSize, "second");
        EXPECT_FALSE(temporary.IsAvailableOnThisThread());
        temporary.ThreadInitialize(&first);
        temporary.ThreadInitialize(&second);
        ASSERT_TRUE(temporary.IsAvailableOnThisThread());

        void* block = temporary.Allocate(100, kAlignment);
        EXPECT_TRUE(first.Contains(block));
        EXPECT_EQ(temporary.GetPtrSize(block), 100u);
        EXPECT_EQ(temporary.GetAllocatedMemorySize(), 100u);
        EXPECT_EQ(temporary.GetAllocatedWithOverheadSize(), first.GetAllocatedWithOverheadSize());
        EXPECT_GT(temporary.GetAllocatedWithOverheadSize(), 100u);
        EXPECT_EQ(temporary.GetReservedSize(), kStackSize);
        temporary.Deallocate(block);
        EXPECT_EQ(first.GetAllocatedMemorySize(), 0u);

        ASSERT_NE(first.Allocate(8, kAlignment), nullptr);
        temporary.ThreadCleanup();
        EXPECT_FALSE(temporary.IsAvailableOnThisThread());
        EXPECT_EQ(temporary.GetAllocatedMemorySize(), 0u);
        EXPECT_EQ(temporary.GetAllocatedWithOverheadSize(), 0u);
        EXPECT_EQ(temporary.GetReservedSize(), 0u);
    }).join();
}
} // namespace
