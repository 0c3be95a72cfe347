/*
 * Stresses the labelled allocators with random allocation, resizing and freeing on several
 * threads, then pins down single behaviours: statistics, temporary stack order, failed
 * reallocation, pools and two containers. Block rechecks its fill byte at every resize and free,
 * so tests built on it verify contents as they go. Workload passes blocks between threads through
 * a locked table, and MeasureUse is called before and after it to show that usage returns to where
 * it began.
 */
#include "Core/Containers/dynamic_array.h"
#include "Core/Memory/Allocators/BaseAllocator.h"
#include "Core/Memory/MemoryManager.h"
#include "Core/Memory/MemoryPool.h"
#include "Core/Text/ConstantString.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <array>
#include <barrier>
#include <limits>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include <sys/resource.h>

using namespace testing;

namespace
{
// So close to the maximum that rounding up to a multiple of 16 wraps to 0.
constexpr std::size_t kImpossibleSize = std::numeric_limits<std::size_t>::max() - 8;

// NewDelete has to stay last: the workload test computes its position from the array's length and
// asserts it.
constexpr MemoryLabel kLabels[] = {MemoryLabel::Default,      MemoryLabel::BaseObject,  MemoryLabel::Texture,
                                   MemoryLabel::StaticString, MemoryLabel::DefaultTemp, MemoryLabel::NewDelete};

BaseAllocator& AllocatorOf(MemoryLabel label)
{
    return *MemoryManager::AllocatorForLabel(label);
}

// Filled with one byte, so that any overlap with another block shows.
struct Block
{
    std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
    MemoryLabel label = MemoryLabel::Default;
    std::uint8_t pattern = 0;

    // An empty block passes, since counting over a null range of size 0 gives 0.
    bool IsIntact() const { return static_cast<std::size_t>(std::count(bytes, bytes + size, pattern)) == size; }

    // Also makes the first allocation, because an empty block passes a null pointer to the
    // reallocation.
    void Resize(std::size_t newSize, std::size_t alignment)
    {
        bytes = static_cast<std::uint8_t*>(MemoryManager::ReallocateAligned(bytes, newSize, alignment, label));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % alignment, 0u);
        // Only the part common to both sizes has defined contents. Growing from 40 to 4000 checks
        // 40 bytes, shrinking from 4000 to 400 checks 400, and a first allocation checks none.
        size = std::min(size, newSize);
        EXPECT_TRUE(IsIntact());
        size = newSize;
        std::fill_n(bytes, size, pattern);
    }

    // The label given here may differ from the one the block was allocated with; the workload does
    // this on purpose.
    void Free(MemoryLabel freeLabel) const
    {
        EXPECT_TRUE(IsIntact());
        MemoryManager::DeallocateLabelled(bytes, freeLabel);
    }
};

// Threads allocate and resize blocks of their own, then leave them here for any thread to free under any label.
class Workload
{
public:
    void Run(unsigned seed)
    {
        std::mt19937 random(seed);
        std::vector<Block> mine(32);
        for (int step = 0; step < 3000; ++step)
        {
            Block& block = mine[random() % mine.size()];
            if (block.bytes == nullptr)
                block = {.label = PickLabel(random), .pattern = static_cast<std::uint8_t>(random())};
            // About one step in a thousand allows up to 3,000,000 bytes; the others draw a power
            // of two from 1 to 8192 as the limit. Alignments are 16, 32, 64 or 128.
            const std::size_t limit = random() % 1000 == 0 ? 3'000'000 : 1u << random() % 14;
            block.Resize(1 + random() % limit, std::size_t{16} << random() % 4);
            // The slot is emptied as its block goes into the table, so this thread no longer owns
            // it. What comes back may be another thread's block or an empty one, and is freed
            // outside the lock.
            if (random() % 3 == 0)
                Exchange(std::exchange(block, {}), random).Free(PickLabel(random));
        }
        for (const Block& block : mine)
            block.Free(block.label);
    }

    void FreeTheRest()
    {
        const std::scoped_lock lock(m_Mutex);
        // Every thread calls this, so each entry is emptied as it is freed and later callers find
        // only empty blocks.
        for (Block& block : m_Shared)
            std::exchange(block, {}).Free(MemoryLabel::Default);
    }

private:
    static MemoryLabel PickLabel(std::mt19937& random) { return kLabels[random() % std::size(kLabels)]; }

    // The swap under the lock gives each block exactly one owner at a time; the generator belongs
    // to the calling thread and needs no guarding.
    Block Exchange(Block block, std::mt19937& random)
    {
        const std::scoped_lock lock(m_Mutex);
        return std::exchange(m_Shared[random() % m_Shared.size()], block);
    }

    std::mutex m_Mutex;
    std::array<Block, 64> m_Shared;
};

// Kept off the heap, since the C++ library's blocks count under NewDelete too.
using Use = std::array<std::size_t, 2 * std::size(kLabels)>;

Use MeasureUse()
{
    // The main thread's stack takes back what other threads have freed at its next request.
    MemoryManager::ReleaseDeferredFrees();
    MemoryManager::DeallocateLabelled(MemoryManager::AllocateDefaultAligned(1, MemoryLabel::DefaultTemp),
                                      MemoryLabel::DefaultTemp);
    // Each label takes two neighbouring entries: bytes at 2 * index, number of allocations at 2 *
    // index + 1.
    Use use{};
    for (std::size_t index = 0; index < std::size(kLabels); ++index)
    {
        const BaseAllocator& allocator = AllocatorOf(kLabels[index]);
        EXPECT_TRUE(allocator.CheckIntegrity());
        use[2 * index] = allocator.GetAllocatedMemorySize();
        use[2 * index + 1] = allocator.GetAllocationCount();
    }
    return use;
}
} // namespace

TEST(MemoryThreadTest, ARandomWorkloadAcrossThreadsKeepsContentsAndStatistics)
{
    constexpr unsigned kWorkerCount = 3;
    const Use before = MeasureUse();
    {
        Workload workload;
        // Counts the three workers and the main thread, and serves both waits in turn.
        std::barrier everyoneIsDone(kWorkerCount + 1);
        const auto work = [&](unsigned seed) {
            workload.Run(seed);
            // A temporary block must be freed before its thread ends.
            everyoneIsDone.arrive_and_wait();
            // The first wait ensures that no thread is still adding blocks to the table; the
            // second keeps every thread alive until the table has been emptied.
            workload.FreeTheRest();
            everyoneIsDone.arrive_and_wait();
        };

        // Declared after everything the threads use, so it is destroyed first and joins them while
        // the workload and barrier still exist.
        std::vector<std::jthread> workers;
        for (unsigned seed = 1; seed <= kWorkerCount; ++seed)
        {
            workers.emplace_back([&work, seed] {
                MemoryManager::ThreadInitialize();
                work(seed);
                MemoryManager::ThreadCleanup();
            });
        }
        // The main thread is the fourth participant; without it the barrier would never open.
        work(0);
    }
    Use after = MeasureUse();
    // NewDelete counts the C++ library's blocks too, among them the buckets that the main thread's list of overflow
    // blocks grew to and keeps.
    constexpr std::size_t kNewDelete = 2 * (std::size(kLabels) - 1);
    static_assert(kLabels[kNewDelete / 2] == MemoryLabel::NewDelete);
    EXPECT_LE(after[kNewDelete], before[kNewDelete] + 8192);
    EXPECT_LE(after[kNewDelete + 1], before[kNewDelete + 1] + 1);
    // NewDelete has had its looser check, so its figures are levelled and the comparison below
    // holds the other labels to exact equality.
    after[kNewDelete] = before[kNewDelete];
    after[kNewDelete + 1] = before[kNewDelete + 1];
    EXPECT_EQ(after, before);
}

TEST(MemoryManagerTest, StatisticsCountTheBytesAskedFor)
{
    const BaseAllocator& heap = AllocatorOf(MemoryLabel::Texture);
    const std::size_t before = heap.GetAllocatedMemorySize();
    Block block{.label = MemoryLabel::Texture};
    block.Resize(1001, 16);
    // The odd size shows that neither padding nor rounding enters the figure.
    EXPECT_EQ(heap.GetAllocatedMemorySize(), before + 1001);
    EXPECT_FALSE(AllocatorOf(MemoryLabel::Default).Contains(block.bytes));
    block.Free(block.label);
    EXPECT_EQ(heap.GetAllocatedMemorySize(), before);
}

TEST(MemoryManagerTest, TemporaryMemoryReturnsOnceEverythingAboveItIsFreed)
{
    const auto allocate = [] { return MemoryManager::AllocateDefaultAligned(100, MemoryLabel::DefaultTemp); };
    const auto free = [](void* block) { MemoryManager::DeallocateLabelled(block, MemoryLabel::DefaultTemp); };
    void* lower = allocate();
    void* upper = allocate();
    // Freeing the lower block while another lies above it does not make its space available yet,
    // so the next request lands above both.
    free(lower);
    void* top = allocate();
    EXPECT_GT(top, upper);
    free(upper);
    free(top);
    void* again = allocate();
    EXPECT_EQ(again, lower);
    free(again);
}

TEST(MemoryManagerTest, ASizeThatWouldWrapFailsAndKeepsTheOldBlock)
{
    for (const MemoryLabel label : kLabels)
    {
        Block block{.label = label, .pattern = 7};
        block.Resize(64, 16);
        // Covers moves to every label as well as growth in place; the Free below confirms that the
        // 64 bytes survived each refusal.
        for (const MemoryLabel to : kLabels)
            EXPECT_EQ(MemoryManager::ReallocateAligned(block.bytes, kImpossibleSize, 16, to, AllocateOptions::MayFail),
                      nullptr);
        // With a 64-bit size_t the product is (2^63 + 11) * 2, which wraps to 22, so an unchecked
        // multiplication would yield a tiny block instead of failing.
        EXPECT_EQ(MemoryManager::AllocateZeroed(kImpossibleSize / 2 + 16, 2, 16, label, AllocateOptions::MayFail),
                  nullptr);
        block.Free(label);
    }

    const LogCapture log;
    dynamic_array<int> numbers = {1, 2, 3};
    // For 4-byte ints the byte count, (2^62 + 5) * 4, wraps to 20, which would look like an
    // ordinary request.
    EXPECT_FALSE(numbers.reserve(kImpossibleSize / sizeof(int) + 8));
    EXPECT_THAT(numbers, ElementsAre(1, 2, 3));
    EXPECT_TRUE(log.Contains("System out of memory!"));
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// The system refuses a size the allocators would take: each block stays whole and is freed as before. The limit is
// set in a child process, where a sanitiser's own mappings would not fit under it.
TEST(MemoryManagerDeathTest, ABlockTheSystemCannotGrowStaysItsOwnersAndFreesCleanly)
{
    // 1 GiB, four times the 256 MiB address space limit set below, so the request cannot be met.
    // The small blocks are allocated before the limit applies.
    constexpr std::size_t kRefusedSize = std::size_t{1} << 30;
    EXPECT_EXIT(
        {
            std::vector<Block> blocks;
            for (const MemoryLabel label : kLabels)
            {
                blocks.push_back({.label = label, .pattern = 5});
                blocks.back().Resize(64, 16);
            }
            rlimit limit{};
            getrlimit(RLIMIT_AS, &limit);
            limit.rlim_cur = 256 << 20;
            setrlimit(RLIMIT_AS, &limit);
            for (Block& block : blocks)
            {
                if (MemoryManager::ReallocateAligned(block.bytes, kRefusedSize, 16, block.label,
                                                     AllocateOptions::MayFail) != nullptr ||
                    !block.IsIntact())
                    std::_Exit(1);
                block.Free(block.label);
            }
            std::_Exit(0);
        },
        ExitedWithCode(0), "");
}
#endif

TEST(MemoryManagerTest, ABlockFromOperatorNewMovesWithItsContents)
{
    // The allocator behind operator new.
    Block block{.label = MemoryLabel::NewDelete, .pattern = 9};
    block.Resize(40, 16);
    block.Resize(4000, 64);
    // The next resize names Default while the memory still comes from NewDelete, so the contents
    // must move between allocators.
    block.label = MemoryLabel::Default;
    block.Resize(400, 16);
    block.Free(block.label);
}

TEST(MemoryPoolTest, BlocksAreDistinctAcrossBubblesAndAreReused)
{
    // A bubble of 100 bytes holds four blocks of 24, so 20 blocks need five bubbles. Overwriting
    // every byte shows that the pool does not depend on the contents of blocks in use.
    MemoryPool pool("test", 24, 100);
    std::set<void*> blocks;
    for (int count = 0; count < 20; ++count)
        blocks.insert(std::memset(pool.Allocate(), 0xFF, 24));
    EXPECT_THAT(blocks, SizeIs(20));
    pool.Deallocate(*blocks.begin());
    EXPECT_EQ(pool.Allocate(), *blocks.begin());

    const LogCapture log;
    EXPECT_EQ(pool.Allocate(25), nullptr);
}

TEST(DynamicArrayTest, AViewTakesItsOwnCopyWhenItGrows)
{
    int viewed[] = {1, 2, 3};
    dynamic_array<int> numbers;
    numbers.assign_external(std::begin(viewed), std::end(viewed));
    numbers[0] = 4;
    // The argument refers to an element of the very storage that growth replaces, so its value 2
    // must survive the move. The earlier write of 4 reached the viewed array; the later changes
    // must not.
    numbers.push_back(numbers[1]);
    numbers.erase(numbers.begin());
    numbers.insert(numbers.begin() + 1, 5);
    EXPECT_THAT(numbers, ElementsAre(2, 5, 3, 2));
    EXPECT_THAT(viewed, ElementsAre(4, 2, 3));
}

TEST(ConstantStringTest, MayBeAssignedFromItself)
{
    ConstantString name;
    name.Assign("An uncommon name", MemoryLabel::String);
    // The source points into the string's own characters, so they must be copied before the old
    // storage is released or overwritten.
    name.Assign(name.view().substr(3), MemoryLabel::String);
    EXPECT_EQ(name.view(), "uncommon name");
}
