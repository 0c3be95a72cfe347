#include "Core/Containers/dynamic_array.h"
#include "Core/Memory/Allocators/IphoneNewLabelAllocator.h"
#include "Core/Memory/ExternalAllocations.h"
#include "Core/Memory/LabelledPtr.h"
#include "Core/Memory/MemoryPool.h"
#include "Core/Memory/Poison.h"
#include "Core/Text/Format.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/MemoryTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace
{
using enum MemoryLabel;
using testing::ElementsAre;
using testing::HasSubstr;
using LabelledMemoryTest = MemoryTest;

char* AllocateText(MemoryLabel label)
{
    return std::strcpy(static_cast<char*>(MemoryManager::AllocateDefaultAligned(32, label)), "contents");
}

char* Resize(void* block, std::size_t size, MemoryLabel label)
{
    return static_cast<char*>(MemoryManager::ReallocateAligned(block, size, 16, label));
}

TEST_F(LabelledMemoryTest, EachLabelGoesToItsAllocator)
{
    const std::tuple<MemoryLabel, int, const char*, const char*> kCases[] = {
        {Default, 0, "Default", "ALLOC_DEFAULT"},
        {NewDelete, 2, "NewDelete", "IOS new_delete"},
        {Permanent, 1, "Permanent", "ALLOC_DEFAULT"},
        {DynamicGeometry, 7, "DynamicGeometry", "ALLOC_GFX"},
        {VertexData, 8, "VertexData", "ALLOC_GFX"},
        {ImmediateGeometry, 9, "ImmediateGeometry", "ALLOC_GFX"},
        {Geometry, 10, "Geometry", "ALLOC_GFX"},
        {BatchedGeometry, 11, "BatchedGeometry", "ALLOC_GFX"},
        {Particles, 12, "Particles", "ALLOC_DEFAULT"},
        {Texture, 13, "Texture", "ALLOC_GFX"},
        {Profiler, 43, "Profiler", "ALLOC_PROFILER"},
        {BaseObject, 35, "BaseObject", "ALLOC_GAMEOBJECT"},
        {MemoryProfiler, 44, "MemoryProfiler", "ALLOC_PROFILER"},
        {MemoryProfilerString, 45, "MemoryProfilerString", "ALLOC_PROFILER"},
        {StaticString, 51, "StaticString", "ALLOC_FALLBACK"},
        {MemLabelSeperator, 88, "MemLabelSeperator", "ALLOC_TEMP_THREAD"},
        {NewDeleteTemp, 91, "NewDeleteTemp", "ALLOC_TEMP_THREAD"},
        {MemoryProfilerStringTemp, 134, "MemoryProfilerStringTemp", "ALLOC_TEMP_THREAD"},
        {WinRTTLSTemp, 176, "WinRTTLSTemp", "ALLOC_TEMP_THREAD"},
    };
    for (const auto& [label, number, name, allocator] : kCases)
    {
        EXPECT_EQ(static_cast<int>(label), number);
        EXPECT_STREQ(GetMemoryLabelName(label), name);
        EXPECT_STREQ(AllocatorOf(label).GetName(), allocator);
    }
    EXPECT_EQ(MemoryManager::AllocatorForLabel(Count), nullptr);
    EXPECT_STREQ(GetMemoryLabelName(Count), "Custom");
}

TEST_F(LabelledMemoryTest, AFailureIsReportedUnlessItWasAllowedFor)
{
    LogCapture log;
    EXPECT_EQ(MemoryManager::AllocateZeroed(SIZE_MAX / 2 + 2, 2, 16, Texture, AllocateOptions::MayFail), nullptr);
    EXPECT_TRUE(log.IsEmpty());

    EXPECT_EQ(MemoryManager::AllocateAligned(5'000'000'000, 4, Texture, AllocateOptions::None, {"Here", 7}), nullptr);
    EXPECT_THAT(log.Errors(),
                ElementsAre(testing::StartsWith(
                    "Could not allocate memory: System out of memory!\n"
                    "Trying to allocate: 5000000000B with 16 alignment. MemoryLabel: Texture\n"
                    "Allocation happend at: Line:7 in Here\nMemory overview\n\n\n[ ALLOC_TEMP_THREAD ]")));
    EXPECT_TRUE(log.Contains("[ IOS new_delete ] used: "));

    // An alignment is raised to a multiple of 16 before the allocator sees it.
    for (const auto& [asked, raised] : {std::pair{20, 32}, std::pair{33, 48}, std::pair{64, 64}})
    {
        LogCapture alignments;
        EXPECT_EQ(MemoryManager::AllocateAligned(5'000'000'000, asked, Texture), nullptr);
        EXPECT_TRUE(alignments.Contains(Format("5000000000B with %d alignment.", raised))) << asked;
    }
}

// A zeroed block is zero also where the allocator hands back memory that held something before.
TEST_F(LabelledMemoryTest, AZeroedBlockIsZeroedEvenOverReusedMemory)
{
    constexpr std::size_t kCount = 100;
    for (int round = 0; round < 4; ++round)
    {
        void* used = MemoryManager::AllocateAligned(kCount * 4, 16, Default);
        std::memset(used, 0xAB, kCount * 4);
        MemoryManager::DeallocateLabelled(used, Default);
        const auto* zeroed = static_cast<const std::uint32_t*>(MemoryManager::AllocateZeroed(kCount, 4, 16, Default));
        ASSERT_NE(zeroed, nullptr);
        EXPECT_EQ(std::count(zeroed, zeroed + kCount, 0u), kCount);
        MemoryManager::DeallocateLabelled(const_cast<std::uint32_t*>(zeroed), Default);
    }
}

// The overview names each allocator with its bytes in use now, at their peak and reserved, in that order.
TEST_F(LabelledMemoryTest, TheOverviewShowsEachAllocatorsUsedPeakAndReservedBytes)
{
    MemoryManager::DeallocateLabelled(MemoryManager::AllocateDefaultAligned(1 << 20, Texture), Texture);
    const BaseAllocator& graphics = AllocatorOf(Texture);
    ASSERT_GT(graphics.GetPeakAllocatedMemorySize(), graphics.GetAllocatedMemorySize());
    std::string overview;
    MemoryManager::PrintMemoryOverview(overview);
    EXPECT_THAT(overview, HasSubstr(Format("\n[ ALLOC_GFX ] used: %zuB | peak: %zuB | reserved: %zuB \n",
                                           graphics.GetAllocatedMemorySize(), graphics.GetPeakAllocatedMemorySize(),
                                           graphics.GetReservedSize())));
}

// The fallback heap serves every request below a quarter of its 1 MiB pools from a pool, making new pools as needed.
TEST_F(LabelledMemoryTest, TheFallbackHeapServesBlocksBelowAQuarterMegabyteFromItsPools)
{
    constexpr std::size_t kBlock = 250 * 1024;
    constexpr int kBlockCount = 8;
    BaseAllocator& fallback = AllocatorOf(StaticString);
    // Pool blocks of kBlock bytes count in entry 17 of the used-block histogram; large allocations count nowhere.
    const auto countPoolBlocks = [&] {
        std::array<int, 32> counts{};
        fallback.FillUsedBlockHistogram(counts);
        return counts[17];
    };
    const int before = countPoolBlocks();
    void* blocks[kBlockCount];
    std::ranges::generate(blocks, [] { return MemoryManager::AllocateDefaultAligned(kBlock, StaticString); });
    EXPECT_EQ(countPoolBlocks(), before + kBlockCount);
    for (void* block : blocks)
        MemoryManager::DeallocateLabelled(block, StaticString);
    EXPECT_EQ(countPoolBlocks(), before);
}

// What operator new hands out counts under NewDelete until it is deleted.
TEST_F(LabelledMemoryTest, OperatorNewAndDeleteGoThroughTheManagerAndCount)
{
    BaseAllocator& newDelete = AllocatorOf(NewDelete);
    constexpr std::size_t kBig = 1 << 20;
    const std::size_t usedBefore = newDelete.GetAllocatedMemorySize();
    auto* big = new char[kBig];
    EXPECT_TRUE(newDelete.Contains(big));
    EXPECT_GE(newDelete.GetAllocatedMemorySize(), usedBefore + kBig);
    EXPECT_GE(newDelete.GetPeakAllocatedMemorySize(), usedBefore + kBig);
    std::string overview;
    MemoryManager::PrintMemoryOverview(overview);
    EXPECT_THAT(overview, testing::Not(HasSubstr("[ IOS new_delete ] used: 0B")));
    delete[] big;
    EXPECT_LT(newDelete.GetAllocatedMemorySize(), usedBefore + kBig);
    // Its reserved bytes count the prefixes too.
    EXPECT_GT(newDelete.GetReservedSize(), newDelete.GetAllocatedMemorySize());

    // A null block is allocated by a reallocation and ignored by a free.
    newDelete.Deallocate(nullptr);
    void* fromNull = newDelete.Reallocate(nullptr, 48, 16);
    EXPECT_TRUE(newDelete.Contains(fromNull));
    newDelete.Deallocate(fromNull);
    void* fromLibrary = std::malloc(100);
    EXPECT_GE(IphoneNewLabelAllocator::GetMallocSize(fromLibrary), 100u);
    std::free(fromLibrary);

    // Aligned, and distinct also for no bytes.
    struct alignas(64) Wide
    {
        char bytes[64];
    };
    auto* wide = new Wide;
    void* first = ::operator new(0);
    void* second = ::operator new(0);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide) % 64, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 16, 0u);
    EXPECT_NE(first, second);
    for (const void* block : {static_cast<void*>(wide), first, second})
        EXPECT_TRUE(newDelete.Contains(block));
    // No other allocator takes them for its own, nor this one theirs.
    void* other = MemoryManager::AllocateDefaultAligned(32, Default);
    EXPECT_FALSE(AllocatorOf(Default).Contains(first));
    EXPECT_FALSE(newDelete.Contains(other));
    MemoryManager::DeallocateLabelled(other, Default);
    delete wide;
    ::operator delete(first);
    ::operator delete(second);
}

// Every alignment that the manager passes on is met, in the heap and in a block's own mapping, also when the block
// grows; a request that cannot be met is reported, and then throws or answers null as its form says.
TEST_F(LabelledMemoryTest, OperatorNewsBlocksMeetTheirAlignmentAndAFailureThrowsOrAnswersNull)
{
    BaseAllocator& newDelete = AllocatorOf(NewDelete);
    for (std::size_t alignment : {16, 48, 64, 80, 4096, 8192})
    {
        for (std::size_t size : {100, 300'000})
        {
            auto* block = static_cast<unsigned char*>(MemoryManager::AllocateAligned(size, alignment, NewDelete));
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignment, 0u) << alignment << " " << size;
            EXPECT_TRUE(newDelete.Contains(block));
            std::memset(block, 0x5A, size);
            block =
                static_cast<unsigned char*>(MemoryManager::ReallocateAligned(block, 2 * size, alignment, NewDelete));
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignment, 0u) << alignment << " " << size << " grown";
            EXPECT_EQ(block[0], 0x5A);
            EXPECT_EQ(block[size - 1], 0x5A);
            MemoryManager::DeallocateLabelled(block, NewDelete);
        }
    }

    LogCapture log;
    constexpr std::size_t kTooMuch = SIZE_MAX / 2;
    EXPECT_THROW(static_cast<void>(::operator new(kTooMuch)), std::bad_alloc);
    EXPECT_THROW(static_cast<void>(::operator new[](kTooMuch, std::align_val_t{64})), std::bad_alloc);
    EXPECT_EQ(::operator new(kTooMuch, std::nothrow), nullptr);
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("in Overloaded New\n"), HasSubstr("in Overloaded New[]\n"),
                                          HasSubstr("in Overloaded New\n")));
}

// The process's resident bytes.
long long ResidentBytes()
{
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    long long pages = 0;
    long long resident = 0;
    EXPECT_EQ(std::fscanf(file, "%lld %lld", &pages, &resident), 2);
    std::fclose(file);
    return resident * sysconf(_SC_PAGESIZE);
}

// A large block goes back to the system at its delete, however often one like it comes and goes, as a song's decoded
// samples do at every play; it grows, shrinks and moves between the heap and its own memory with its contents.
TEST_F(LabelledMemoryTest, ALargeBlockThatComesAndGoesLeavesNothingResident)
{
    BaseAllocator& newDelete = AllocatorOf(NewDelete);
    constexpr std::size_t kSamples = (31 << 20) / sizeof(float);
    const std::size_t usedBefore = newDelete.GetAllocatedMemorySize();
    [[maybe_unused]] const long long residentBefore = ResidentBytes();
    for (int play = 0; play < 4; ++play)
    {
        std::vector<float> samples(kSamples, 0.5f);
        EXPECT_TRUE(newDelete.Contains(samples.data()));
        EXPECT_EQ(newDelete.GetPtrSize(samples.data()), kSamples * sizeof(float));
        EXPECT_GE(newDelete.GetAllocatedMemorySize(), usedBefore + kSamples * sizeof(float));
    }
    EXPECT_EQ(newDelete.GetAllocatedMemorySize(), usedBefore);
#ifndef VELTO_ADDRESS_SANITIZER
    // The sanitiser's allocator holds freed blocks back for a while, to catch their later use.
    EXPECT_LT(ResidentBytes(), residentBefore + (8 << 20));
#endif

    char* text = AllocateText(NewDelete);
    for (const std::size_t size : {std::size_t{1} << 20, std::size_t{3} << 20, std::size_t{64}, std::size_t{2} << 20})
    {
        text = Resize(text, size, NewDelete);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, "contents") << size;
        EXPECT_TRUE(newDelete.Contains(text));
    }
    MemoryManager::DeallocateLabelled(text, NewDelete);
    EXPECT_EQ(newDelete.GetAllocatedMemorySize(), usedBefore);
}

TEST_F(LabelledMemoryTest, ADeleteOfAnotherAllocatorsBlockReachesThatAllocator)
{
    for (const MemoryLabel label : {Default, Texture, BaseObject, StaticString, DefaultTemp})
    {
        const std::size_t usedBefore = UsedBytes(label);
        void* block = MemoryManager::AllocateDefaultAligned(48, label);
        EXPECT_EQ(UsedBytes(label), usedBefore + 48) << GetMemoryLabelName(label);
        ::operator delete(block);
        EXPECT_EQ(UsedBytes(label), usedBefore) << GetMemoryLabelName(label);
    }
}

// A block of the C library that reaches the manager (a library's own, freed through the engine) goes back to the C
// library under any label, and is not dropped.
TEST_F(LabelledMemoryTest, ABlockNoAllocatorOwnsGoesBackToTheCLibrary)
{
#ifdef VELTO_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitiser's allocator holds freed blocks back, to catch their later use";
#else
    constexpr std::size_t kSize = std::size_t{48} << 20;
    for (const MemoryLabel label : {Default, Texture, DefaultTemp})
    {
        const long long residentBefore = ResidentBytes();
        void* block = std::malloc(kSize);
        ASSERT_NE(block, nullptr);
        std::memset(block, 1, kSize);
        ASSERT_GT(ResidentBytes(), residentBefore + (40 << 20));
        MemoryManager::DeallocateLabelled(block, label);
        EXPECT_LT(ResidentBytes(), residentBefore + (8 << 20)) << GetMemoryLabelName(label);
    }
#endif
}
// A thread of a library, which never initialises its memory, news and deletes its own blocks and those of others.
TEST_F(LabelledMemoryTest, ThreadsTheEngineNeverMadeNewAndDeleteOnAnyThread)
{
    BaseAllocator& newDelete = AllocatorOf(NewDelete);
    auto* fromMain = new std::string(100, 'm');
    void* labelled = MemoryManager::AllocateDefaultAligned(64, BaseObject);
    const std::size_t objectsBefore = UsedBytes(BaseObject) - 64;
    void* onFallback = MemoryManager::AllocateDefaultAligned(64, StaticString);
    const std::size_t fallbackBefore = UsedBytes(StaticString) - 64;
    std::size_t fallbackOnThread = 0;
    std::vector<std::string>* fromThread = nullptr;
    std::thread foreign([&] {
        // The fallback heap locks for itself: its block is freed at once rather than left waiting.
        ::operator delete(onFallback);
        fallbackOnThread = UsedBytes(StaticString);
        for (int round = 0; round < 100; ++round)
            delete new std::vector<int>(50, round);
        fromThread = new std::vector<std::string>(10, std::string(100, 't'));
        delete fromMain;
        ::operator delete(labelled);
    });
    foreign.join();
    EXPECT_EQ(fallbackOnThread, fallbackBefore);
    EXPECT_EQ((*fromThread)[9], std::string(100, 't'));
    EXPECT_TRUE(newDelete.Contains(fromThread));
    delete fromThread;
    // The block of another allocator waited for the main thread, which freed it at its next request.
    ::operator delete(::operator new(8));
    EXPECT_EQ(UsedBytes(BaseObject), objectsBefore);
}

TEST_F(LabelledMemoryTest, ReallocatingUnderAnotherLabelMovesTheContentsThere)
{
    const std::size_t usedBefore = UsedBytes(BaseObject);
    char* text = AllocateText(NewDelete);
    for (const MemoryLabel label : {BaseObject, DefaultTemp, StaticString, NewDelete, Texture})
    {
        text = Resize(text, 64, label);
        EXPECT_STREQ(text, "contents");
        EXPECT_TRUE(AllocatorOf(label).Contains(text));
    }
    MemoryManager::DeallocateLabelled(text, NewDelete);
    EXPECT_FALSE(AllocatorOf(Texture).Contains(text));
    EXPECT_EQ(UsedBytes(BaseObject), usedBefore);
}

TEST_F(LabelledMemoryTest, ALabelledPtrFreesTheWholeObjectThroughAnyBase)
{
    struct First
    {
        virtual ~First() = default;
    };
    struct Second
    {
        virtual ~Second() = default;
    };
    struct Both : First, Second
    {
        dynamic_array<int> numbers{BaseObject};
    };

    const std::size_t usedBefore = UsedBytes(BaseObject);
    LabelledPtr<Both> object = MakeLabelled<Both>(BaseObject);
    object->numbers.push_back(1);
    EXPECT_EQ(UsedBytes(BaseObject), usedBefore + sizeof(Both) + sizeof(int));
    LabelledPtr<Second>(std::move(object)).reset();
    EXPECT_EQ(UsedBytes(BaseObject), usedBefore);
}

TEST(ExternalAllocations, ASecondRegistrationIsAnErrorUntilTheFirstIsWithdrawn)
{
    LogCapture log;
    RegisterExternalAllocation(0xC0000001, 10, nullptr, {"First", 1});
    RegisterExternalAllocation(0xC0000001, 20, nullptr, {"Second", 2});
    UnregisterExternalAllocation(0xC0000001);
    RegisterExternalAllocation(0xC0000001, 30, nullptr);
    UnregisterExternalAllocation(0xC0000001);
    EXPECT_THAT(log.Errors(),
                ElementsAre(HasSubstr("already registered @ First:l1 size 10; now calling from Second:l2 size 20?")));
}

// Made by a static initialiser, before main starts the memory manager.
char* const s_EarlyText = AllocateText(DefaultTemp);
std::string* const s_EarlyObject = new std::string(64, 'e');

// Exits with 0 when all is well.
[[noreturn]] void LiveThroughStartUpAndShutdown()
{
    const auto isOnFallback = [](const void* block) {
        return MemoryManager::AllocatorForLabel(StaticString)->Contains(block);
    };
    EXPECT_TRUE(isOnFallback(s_EarlyText));
    EXPECT_TRUE(isOnFallback(s_EarlyObject->data()));
    delete s_EarlyObject;

    char* running = Resize(s_EarlyText, 100, Default);
    char* temporary = AllocateText(DefaultTemp);
    EXPECT_FALSE(isOnFallback(running));
    BaseAllocator& newDelete = *MemoryManager::AllocatorForLabel(NewDelete);
    auto* object = new std::string(64, 'r');
    const std::size_t newDeleteUsed = newDelete.GetAllocatedMemorySize();

    MemoryManager::ReleaseDeferredFrees();
    MemoryManager::ThreadCleanup();
    MemoryManager::DeallocateLabelled(temporary, DefaultTemp);
    char* late = Resize(running, 200, Default);
    EXPECT_TRUE(isOnFallback(late));
    EXPECT_STREQ(late, "contents");
    // What static objects delete at exit still goes back; what they new comes from the fallback heap.
    delete object;
    EXPECT_LT(newDelete.GetAllocatedMemorySize(), newDeleteUsed);
    auto* atExit = new std::string(64, 'x');
    EXPECT_TRUE(isOnFallback(atExit->data()));
    delete atExit;
    std::exit(testing::Test::HasFailure());
}

TEST(MemoryManagerDeathTest, LabelledMemoryWorksBeforeStartUpAndAfterShutdown)
{
    EXPECT_EXIT(LiveThroughStartUpAndShutdown(), testing::ExitedWithCode(0), "");
}

#ifdef VELTO_ADDRESS_SANITIZER
TEST(MemoryManagerDeathTest, TheAddressSanitiserSeesUseAfterFreeInEveryAllocator)
{
    for (const MemoryLabel label : {BaseObject, StaticString, DefaultTemp})
    {
        char* freed = AllocateText(label);
        char* neighbour = AllocateText(label);
        MemoryManager::DeallocateLabelled(freed, label);
        EXPECT_DEATH(*freed = 1, "AddressSanitizer");
        MemoryManager::DeallocateLabelled(neighbour, label);
    }

    MemoryPool pool("test", 16, 64);
    auto* freed = static_cast<char*>(pool.Allocate());
    pool.Deallocate(freed);
    EXPECT_DEATH(*freed = 1, "AddressSanitizer");
}
#endif
} // namespace
