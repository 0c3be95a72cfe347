#include "Core/Containers/dynamic_array.h"
#include "Core/Memory/ExternalAllocations.h"
#include "Core/Memory/LabelledPtr.h"
#include "Core/Memory/MemoryPool.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/MemoryTest.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <cstring>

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
        {Particles, 12, "Particles", "ALLOC_DEFAULT"},
        {Texture, 13, "Texture", "ALLOC_GFX"},
        {BaseObject, 35, "BaseObject", "ALLOC_GAMEOBJECT"},
        {MemoryProfiler, 44, "MemoryProfiler", "ALLOC_PROFILER"},
        {StaticString, 51, "StaticString", "ALLOC_FALLBACK"},
        {MemLabelSeperator, 88, "MemLabelSeperator", "ALLOC_TEMP_THREAD"},
        {NewDeleteTemp, 91, "NewDeleteTemp", "ALLOC_TEMP_THREAD"},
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
    EXPECT_TRUE(log.Contains("[ IOS new_delete ] used: 0B | peak: 0B | reserved: 0B \n"));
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

// Exits with 0 when all is well.
[[noreturn]] void LiveThroughStartUpAndShutdown()
{
    const auto isOnFallback = [](const void* block) {
        return MemoryManager::AllocatorForLabel(StaticString)->Contains(block);
    };
    EXPECT_TRUE(isOnFallback(s_EarlyText));

    char* running = Resize(s_EarlyText, 100, Default);
    char* temporary = AllocateText(DefaultTemp);
    EXPECT_FALSE(isOnFallback(running));

    MemoryManager::ReleaseDeferredFrees();
    MemoryManager::ThreadCleanup();
    MemoryManager::DeallocateLabelled(temporary, DefaultTemp);
    char* late = Resize(running, 200, Default);
    EXPECT_TRUE(isOnFallback(late));
    EXPECT_STREQ(late, "contents");
    std::exit(testing::Test::HasFailure());
}

TEST(MemoryManagerDeathTest, LabelledMemoryWorksBeforeStartUpAndAfterShutdown)
{
    EXPECT_EXIT(LiveThroughStartUpAndShutdown(), testing::ExitedWithCode(0), "");
}

#ifdef __SANITIZE_ADDRESS__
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
