#include "Tests/Support/MemoryTest.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>

namespace
{
using enum MemoryLabel;
using CrossThreadFreeTest = MemoryTest;

constexpr std::size_t kBeyondTheStack = 100'000;

template <class Body>
std::jthread StartWorker(Body body)
{
    return std::jthread([body] {
        MemoryManager::ThreadInitialize();
        body();
        MemoryManager::ThreadCleanup();
    });
}

TEST_F(CrossThreadFreeTest, AThreadWithoutAStackGetsItsTemporariesFromTheDefaultAllocator)
{
    std::jthread([] { EXPECT_STREQ(AllocatorOf(DefaultTemp).GetName(), "ALLOC_DEFAULT"); }).join();
}

TEST_F(CrossThreadFreeTest, TheMainThreadsTemporaryFreedByAWorkerWaitsForTheMainThread)
{
    void* block = MemoryManager::AllocateDefaultAligned(100, DefaultTemp);
    // Kept until the end: its stop state is deleted with it, which is a request under NewDelete.
    std::jthread worker = StartWorker([&] { MemoryManager::DeallocateLabelled(block, DefaultTemp); });
    worker.join();
    MemoryManager::DeallocateLabelled(MemoryManager::AllocateDefaultAligned(1, DefaultTemp), DefaultTemp);
    EXPECT_EQ(UsedBytes(DefaultTemp), 100u);

    MemoryManager::DeallocateLabelled(MemoryManager::AllocateDefaultAligned(1, Default), Default);
    EXPECT_EQ(UsedBytes(DefaultTemp), 0u);
}

TEST_F(CrossThreadFreeTest, AWorkersTemporariesFreedElsewhereGoBackToItsStack)
{
    StartWorker([] {
        for (const std::size_t size : {std::size_t{100}, kBeyondTheStack})
        {
            void* block = MemoryManager::AllocateDefaultAligned(size, DefaultTemp);
            StartWorker([&] { MemoryManager::DeallocateLabelled(block, DefaultTemp); }).join();
            MemoryManager::DeallocateLabelled(MemoryManager::AllocateDefaultAligned(1, DefaultTemp), DefaultTemp);
            EXPECT_EQ(UsedBytes(DefaultTemp), 0u);
        }
    }).join();
}

// A thread that ends while others still hold temporaries of its stack: blocks in the stack and one that overflowed
// it. A second worker frees some of them while the first one ends, the main thread the rest after it has gone; each
// is freed once and only where it lives, and the stack goes with the last of them.
TEST_F(CrossThreadFreeTest, AWorkersTemporariesOutliveItAndAreFreedByWhoeverHoldsThem)
{
    constexpr std::size_t kSizes[] = {100, kBeyondTheStack, 200, 300};
    for (int round = 0; round < 200; ++round)
    {
        const auto fill = static_cast<unsigned char>(round);
        std::array<std::atomic<void*>, std::size(kSizes)> blocks{};
        std::atomic<bool> isMade = false;
        const std::size_t freedByWorker = 1 + round % 3;
        std::jthread maker = StartWorker([&] {
            for (std::size_t index = 0; index < std::size(kSizes); ++index)
            {
                auto* block =
                    static_cast<unsigned char*>(MemoryManager::AllocateDefaultAligned(kSizes[index], DefaultTemp));
                std::fill_n(block, kSizes[index], fill);
                blocks[index] = block;
            }
            isMade = true;
        });
        std::jthread freer = StartWorker([&] {
            while (!isMade)
                std::this_thread::yield();
            for (std::size_t index = 0; index < freedByWorker; ++index)
                MemoryManager::DeallocateLabelled(blocks[index], DefaultTemp);
        });
        maker.join();
        for (std::size_t index = freedByWorker; index < std::size(kSizes); ++index)
        {
            auto* block = static_cast<unsigned char*>(blocks[index].load());
            EXPECT_EQ(std::count(block, block + kSizes[index], fill), static_cast<std::ptrdiff_t>(kSizes[index]));
            MemoryManager::DeallocateLabelled(block, DefaultTemp);
        }
        freer.join();
        MemoryManager::DeallocateLabelled(MemoryManager::AllocateDefaultAligned(1, Default), Default);
        EXPECT_EQ(UsedBytes(DefaultTemp), 0u);
    }
}
} // namespace
