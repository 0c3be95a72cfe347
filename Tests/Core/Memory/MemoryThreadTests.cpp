#include "Tests/Support/MemoryTest.h"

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
} // namespace
