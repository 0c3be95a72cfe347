// A fixture for tests of labelled memory, with short ways to ask what a label's allocator holds.
#pragma once

#include "Core/Memory/Allocators/BaseAllocator.h"
#include "Core/Memory/MemoryManager.h"

#include <gtest/gtest.h>

class MemoryTest : public testing::Test
{
protected:
    static BaseAllocator& AllocatorOf(MemoryLabel label) { return *MemoryManager::AllocatorForLabel(label); }
    static std::size_t UsedBytes(MemoryLabel label) { return AllocatorOf(label).GetAllocatedMemorySize(); }
};
