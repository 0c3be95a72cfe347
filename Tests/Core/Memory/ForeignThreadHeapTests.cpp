// Threads of a library, which never initialise the engine's memory, and the main thread hand blocks of every size and
// alignment to each other through operator new and delete and the memory manager, while the main thread works and
// frees what other threads left for it. A block freed twice, or by two threads at once, aborts; a block whose
// contents change while it moves between threads fails a check; the C library's own checks see the rest.
#include "Core/Log/CrashReport.h"
#include "Tests/Support/MemoryTest.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <random>
#include <thread>
#include <vector>

#include <pthread.h>

namespace
{
using enum MemoryLabel;
using Clock = std::chrono::steady_clock;

constexpr auto kRunTime = std::chrono::milliseconds(1200);
constexpr int kMaxRoundsPerThread = 200'000;
// Where the C library starts to give a block a mapping of its own.
constexpr std::size_t kMappingThreshold = 256 * 1024;
constexpr std::size_t kPrefix = 16;
constexpr std::size_t kCheckedEnds = 64;

// How a block is made and freed.
enum class Form
{
    New,              // operator new and delete
    NewAligned,       // their aligned forms
    Manager,          // the manager under NewDelete, with any multiple of 16 for an alignment
    OtherAllocator,   // the manager under Default, freed by operator delete
    MainThreadsStack, // the main thread's temporaries, freed by another thread
};

struct Block
{
    unsigned char* bytes = nullptr;
    std::size_t size = 0;
    std::size_t alignment = 16;
    Form form = Form::New;
    unsigned char pattern = 0;
};

std::size_t PickSize(std::mt19937& random)
{
    switch (random() % 6)
    {
    case 0:
        return 0;
    case 1:
    case 2:
        return 1 + random() % 512;
    case 3:
        return 4096 + random() % 8192;
    case 4:
        // Just under the threshold, prefix and all, and just over it.
        return kMappingThreshold - kPrefix - 1 - random() % 64;
    default:
        return kMappingThreshold + random() % 4096;
    }
}

// Both ends and a byte of every page, which is enough to see a block that moved without its contents or was handed
// to someone else while still in use.
void Fill(Block& block)
{
    const auto fill = [&](std::size_t from, std::size_t to) {
        for (std::size_t index = from; index < std::min(to, block.size); ++index)
            block.bytes[index] = static_cast<unsigned char>(block.pattern + index);
    };
    fill(0, kCheckedEnds);
    fill(block.size > kCheckedEnds ? block.size - kCheckedEnds : 0, block.size);
    for (std::size_t page = 4096; page < block.size; page += 4096)
        fill(page, page + 1);
}

bool IsIntact(const Block& block, std::size_t size)
{
    const auto intact = [&](std::size_t from, std::size_t to) {
        for (std::size_t index = from; index < std::min(to, size); ++index)
        {
            if (block.bytes[index] != static_cast<unsigned char>(block.pattern + index))
                return false;
        }
        return true;
    };
    bool isIntact = intact(0, kCheckedEnds) && intact(block.size > kCheckedEnds ? block.size - kCheckedEnds : 0, size);
    for (std::size_t page = 4096; page < size; page += 4096)
        isIntact = isIntact && intact(page, page + 1);
    return isIntact && reinterpret_cast<std::uintptr_t>(block.bytes) % block.alignment == 0;
}

Block Make(Form form, std::mt19937& random)
{
    Block block{.size = PickSize(random), .form = form, .pattern = static_cast<unsigned char>(random())};
    void* bytes = nullptr;
    switch (form)
    {
    case Form::New:
        bytes = ::operator new(block.size);
        break;
    case Form::NewAligned:
        block.alignment = std::array<std::size_t, 3>{32, 64, 4096}[random() % 3];
        bytes = ::operator new (block.size, std::align_val_t{block.alignment});
        break;
    case Form::Manager:
        block.alignment = std::array<std::size_t, 5>{16, 48, 64, 80, 208}[random() % 5];
        bytes = MemoryManager::AllocateAligned(block.size, block.alignment, NewDelete);
        break;
    case Form::OtherAllocator:
        bytes = MemoryManager::AllocateAligned(block.size, 16, Default);
        break;
    case Form::MainThreadsStack:
        block.size = 1 + random() % 256;
        bytes = MemoryManager::AllocateAligned(block.size, 16, DefaultTemp);
        break;
    }
    block.bytes = static_cast<unsigned char*>(bytes);
    Fill(block);
    return block;
}

// Grows or shrinks the block, across the threshold and to another alignment too; it keeps what fits. A block of
// another label's allocator moves to the one of NewDelete.
void Reallocate(Block& block, std::mt19937& random)
{
    if (block.form != Form::Manager && block.form != Form::New && block.form != Form::OtherAllocator)
        return;
    const std::size_t size = PickSize(random);
    const std::size_t alignment =
        block.form == Form::Manager ? std::array<std::size_t, 3>{16, 48, 64}[random() % 3] : 16;
    block.bytes =
        static_cast<unsigned char*>(MemoryManager::ReallocateAligned(block.bytes, size, alignment, NewDelete));
    ASSERT_NE(block.bytes, nullptr);
    block.alignment = alignment;
    EXPECT_TRUE(IsIntact(block, std::min(size, block.size))) << size;
    block.size = size;
    block.form = Form::Manager;
    Fill(block);
}

void Free(const Block& block)
{
    ASSERT_TRUE(IsIntact(block, block.size)) << block.size;
    switch (block.form)
    {
    case Form::New:
    case Form::OtherAllocator:
        ::operator delete(block.bytes);
        break;
    case Form::NewAligned:
        ::operator delete (block.bytes, std::align_val_t{block.alignment});
        break;
    case Form::Manager:
        MemoryManager::DeallocateLabelled(block.bytes, NewDelete);
        break;
    case Form::MainThreadsStack:
        MemoryManager::DeallocateLabelled(block.bytes, DefaultTemp);
        break;
    }
}

// Blocks in passing, guarded by a lock that allocates nothing.
class Mailbox
{
public:
    void Post(const Block& block)
    {
        const std::scoped_lock lock(m_Mutex);
        m_Blocks.push_back(block);
    }

    std::vector<Block> TakeAll()
    {
        const std::scoped_lock lock(m_Mutex);
        return std::exchange(m_Blocks, {});
    }

private:
    std::mutex m_Mutex;
    std::vector<Block> m_Blocks;
};

// A place to swap blocks between the other threads.
class Exchange
{
public:
    Block Swap(const Block& block, std::mt19937& random)
    {
        const std::scoped_lock lock(m_Mutex);
        return std::exchange(m_Slots[random() % m_Slots.size()], block);
    }

    std::array<Block, 32> TakeAll()
    {
        const std::scoped_lock lock(m_Mutex);
        return std::exchange(m_Slots, {});
    }

private:
    std::mutex m_Mutex;
    std::array<Block, 32> m_Slots;
};

struct Traffic
{
    Clock::time_point end = Clock::now() + kRunTime;
    Exchange exchange;
    Mailbox toMain;
    // The main thread's temporaries, for the other threads to free.
    Mailbox fromMain;
    std::atomic<int> rounds = 0;
};

void RunForeignThread(Traffic& traffic, unsigned seed)
{
    std::mt19937 random(seed);
    constexpr Form kForms[] = {Form::New, Form::NewAligned, Form::Manager, Form::OtherAllocator};
    for (int round = 0; round < kMaxRoundsPerThread && Clock::now() < traffic.end; ++round)
    {
        Block block = Make(kForms[random() % std::size(kForms)], random);
        if (random() % 4 == 0)
            Reallocate(block, random);
        switch (random() % 4)
        {
        case 0:
            Free(block);
            break;
        case 1:
            traffic.toMain.Post(block);
            break;
        default:
            if (Block taken = traffic.exchange.Swap(block, random); taken.bytes)
            {
                // Made on another thread, perhaps moved there too.
                if (random() % 3 == 0)
                    Reallocate(taken, random);
                random() % 2 ? Free(taken) : traffic.toMain.Post(taken);
            }
        }
        for (const Block& temporary : traffic.fromMain.TakeAll())
            Free(temporary);
        traffic.rounds.fetch_add(1, std::memory_order_relaxed);
    }
}

// A thread made with the system's own call, as a driver makes its threads.
class RawThread
{
public:
    explicit RawThread(std::function<void()> body) : m_Body(std::move(body))
    {
        EXPECT_EQ(pthread_create(&m_Thread, nullptr, &RawThread::Run, this), 0);
    }
    ~RawThread() { pthread_join(m_Thread, nullptr); }

private:
    static void* Run(void* self)
    {
        static_cast<RawThread*>(self)->m_Body();
        return nullptr;
    }

    std::function<void()> m_Body;
    pthread_t m_Thread{};
};

using ForeignThreadHeapTest = MemoryTest;

TEST_F(ForeignThreadHeapTest, BlocksOfEveryFormPassBetweenThreadsTheEngineNeverMadeAndTheMainThread)
{
    const std::size_t temporariesBefore = UsedBytes(DefaultTemp);
    const std::size_t defaultBefore = UsedBytes(Default);
    int mainRounds = 0;
    Traffic traffic;
    {
        std::jthread first(RunForeignThread, std::ref(traffic), 1);
        std::jthread second(RunForeignThread, std::ref(traffic), 2);
        const RawThread third([&] { RunForeignThread(traffic, 3); });
        const RawThread fourth([&] { RunForeignThread(traffic, 4); });

        // The main thread works meanwhile: it frees what comes to it, hands out its own temporaries, and its requests
        // free those that the other threads gave back.
        std::mt19937 random(0);
        while (Clock::now() < traffic.end)
        {
            for (const Block& block : traffic.toMain.TakeAll())
                Free(block);
            traffic.fromMain.Post(Make(Form::MainThreadsStack, random));
            Free(Make(random() % 2 ? Form::OtherAllocator : Form::New, random));
            ++mainRounds;
        }
    }
    for (const Block& block : traffic.toMain.TakeAll())
        Free(block);
    for (const Block& block : traffic.fromMain.TakeAll())
        Free(block);
    for (const Block& block : traffic.exchange.TakeAll())
    {
        if (block.bytes)
            Free(block);
    }
    MemoryManager::ReleaseDeferredFrees();

    EXPECT_GT(mainRounds, 10);
    EXPECT_GT(traffic.rounds.load(), 100);
    EXPECT_EQ(UsedBytes(DefaultTemp), temporariesBefore);
    EXPECT_EQ(UsedBytes(Default), defaultBefore);
}

// The second of two frees of one block: as a thread makes it that found the block still ours just before another
// thread freed it, or that frees a temporary of the main thread's that already waits for the main thread. It writes
// nothing into the freed bytes and aborts, and the crash report shows the stack of the thread that made it.
TEST(ForeignThreadHeapDeathTest, ASecondFreeAbortsOnTheThreadThatMakesIt)
{
    BaseAllocator& newDelete = *MemoryManager::AllocatorForLabel(NewDelete);
    const std::function<void(void*)> kSecondFrees[] = {
        [&](void* block) { newDelete.Deallocate(block); },
        [&](void* block) { static_cast<void>(newDelete.Reallocate(block, 64, 16)); },
        [&](void* block) { static_cast<void>(newDelete.Reallocate(block, 64, 64)); },
    };
    constexpr std::pair<std::size_t, std::size_t> kBlocks[] = {{0, 16}, {100, 16}, {5000, 48}, {300, 64}, {100, 4096}};
    constexpr const char* kReport = "Heap fault: the block at 0x[0-9a-f]+ was freed twice.*Crash: SIGABRT in thread";
    for (const auto& secondFree : kSecondFrees)
    {
        for (const auto& [size, alignment] : kBlocks)
        {
            EXPECT_DEATH(
                {
                    InstallCrashReport();
                    void* block = MemoryManager::AllocateAligned(size, alignment, NewDelete);
                    std::thread([&] { newDelete.Deallocate(block); }).join();
                    secondFree(block);
                },
                kReport)
                << size << " " << alignment;
        }
    }

    // The same for the allocators of engine labels, which two threads may both have found holding the block.
    BaseAllocator& general = *MemoryManager::AllocatorForLabel(Default);
    const std::function<void(void*)> kSecondGeneralFrees[] = {
        [&](void* block) { general.Deallocate(block); },
        [&](void* block) { static_cast<void>(general.Reallocate(block, 200, 16)); },
    };
    for (const auto& secondFree : kSecondGeneralFrees)
    {
        EXPECT_DEATH(
            {
                InstallCrashReport();
                void* block = MemoryManager::AllocateDefaultAligned(100, Default);
                std::thread([&] { general.Deallocate(block); }).join();
                secondFree(block);
            },
            kReport);
    }

    EXPECT_DEATH(
        {
            InstallCrashReport();
            void* block = MemoryManager::AllocateDefaultAligned(100, DefaultTemp);
            std::thread([&] {
                MemoryManager::DeallocateLabelled(block, DefaultTemp);
                MemoryManager::DeallocateLabelled(block, DefaultTemp);
            }).join();
        },
        kReport);
}
} // namespace
