// The animation runtime's allocators: blocks of a chain, a caller's buffer, the engine heap, and records that refer to
// each other by offset.
#include "Animation/Memory/ChainedAllocator.h"
#include "Animation/Memory/Construct.h"
#include "Animation/Memory/InPlaceAllocator.h"
#include "Animation/Memory/OffsetPtr.h"
#include "Animation/Memory/StrovanAllocator.h"
#include "Core/Memory/Allocators/BaseAllocator.h"
#include "Core/Memory/MemoryManager.h"

#include <gmock/gmock.h>

#include <array>
#include <cstring>
#include <vector>

using namespace strovan::memory;

namespace
{
// Counts what it is told and asked, handing out blocks of a buffer.
class CountingAllocator final : public Allocator
{
public:
    void* Allocate(std::size_t size, std::size_t alignment) override
    {
        ++allocations;
        return inner.Allocate(size, alignment);
    }
    void Deallocate(void*) override { ++deallocations; }
    void NoteAllocation(std::size_t size, std::size_t count, std::size_t alignment, const char* label, const char* file,
                        int line) override
    {
        notes.push_back({size, count, alignment, label, file, line});
    }

    struct Note
    {
        std::size_t size, count, alignment;
        const char* label;
        const char* file;
        int line;
    };
    alignas(16) std::array<std::uint8_t, 256> buffer{};
    InPlaceAllocator inner{buffer.data(), static_cast<std::uint32_t>(buffer.size())};
    std::vector<Note> notes;
    int allocations = 0;
    int deallocations = 0;
};

struct Link
{
    float weight = 0.5f;
    OffsetPtr<Link> next;
};

bool IsAligned(const void* pointer, std::size_t alignment)
{
    return reinterpret_cast<std::uintptr_t>(pointer) % alignment == 0;
}

TEST(RuntimeAllocatorTest, AlignPointerRoundsUpToThePowerOfTwo)
{
    EXPECT_EQ(Allocator::AlignPointer(reinterpret_cast<void*>(1), 16), reinterpret_cast<void*>(16));
    EXPECT_EQ(Allocator::AlignPointer(reinterpret_cast<void*>(32), 16), reinterpret_cast<void*>(32));
    EXPECT_EQ(Allocator::AlignPointer(reinterpret_cast<void*>(5), 4), reinterpret_cast<void*>(8));
    EXPECT_EQ(Allocator::AlignPointer(reinterpret_cast<void*>(7), 1), reinterpret_cast<void*>(7));
}

TEST(RuntimeAllocatorTest, AChainFillsItsBlocksAndGivesAnOversizedRequestABlockOfItsOwn)
{
    ChainedAllocator chain(4096);
    chain.Release();
    EXPECT_EQ(chain.GetBlockCount(), 0u);
    for (int request = 0; request < 100; ++request)
    {
        void* block = chain.Allocate(16, 16);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(IsAligned(block, 16));
        std::memset(block, 0xAB, 16);
    }
    EXPECT_EQ(chain.GetBlockCount(), 1u);
    // A request is aligned within the block, whatever the cursor.
    ASSERT_NE(chain.Allocate(1, 1), nullptr);
    EXPECT_TRUE(IsAligned(chain.Allocate(16, 16), 16));
    EXPECT_TRUE(IsAligned(chain.Allocate(4, 4), 4));

    ASSERT_NE(chain.Allocate(10000, 4), nullptr);
    EXPECT_EQ(chain.GetBlockCount(), 2u);
    EXPECT_EQ(chain.GetCurrentDataSize(), 10000u);
    ASSERT_NE(chain.Allocate(4, 4), nullptr);
    EXPECT_EQ(chain.GetBlockCount(), 3u);
    EXPECT_EQ(chain.GetCurrentDataSize(), 4096u);

    // The worst-case padding is reserved: 4096 bytes at alignment 16 never fit a block of 4096.
    ChainedAllocator exact(4096);
    ASSERT_NE(exact.Allocate(4096, 1), nullptr);
    ASSERT_NE(exact.Allocate(4096, 16), nullptr);
    EXPECT_EQ(exact.GetBlockCount(), 2u);
    EXPECT_EQ(exact.Allocate(16, 32), nullptr) << "alignments above 16 are not supported";
    // 16 bytes left at an aligned cursor: a request of 16 at alignment 16 would end at the end, but moves on.
    ChainedAllocator reserved(4096);
    ASSERT_NE(reserved.Allocate(4080, 16), nullptr);
    ASSERT_NE(reserved.Allocate(16, 16), nullptr);
    EXPECT_EQ(reserved.GetBlockCount(), 2u);
    // The head block has the block size even when the first request is larger; that request gets the next block.
    ChainedAllocator oversized(4096);
    ASSERT_NE(oversized.Allocate(10000, 1), nullptr);
    EXPECT_EQ(oversized.GetBlockCount(), 2u);
    EXPECT_EQ(oversized.GetCurrentDataSize(), 10000u);

    chain.Release();
    EXPECT_EQ(chain.GetBlockCount(), 0u);
    EXPECT_EQ(chain.GetBlockSize(), 4096u);
    ASSERT_NE(chain.Allocate(16, 16), nullptr);
    EXPECT_EQ(chain.GetBlockCount(), 1u);
}

TEST(RuntimeAllocatorTest, ABufferFitsARequestThatEndsAtItsEndAndRefusesTheNext)
{
    alignas(16) std::array<std::uint8_t, 64> buffer{};
    InPlaceAllocator place(buffer.data(), 64);
    EXPECT_EQ(place.Allocate(64, 16), buffer.data());
    EXPECT_FALSE(place.RanOut());
    EXPECT_EQ(place.Allocate(1, 1), nullptr);
    EXPECT_TRUE(place.RanOut());
    EXPECT_EQ(place.GetCursor(), buffer.data() + 64);

    InPlaceAllocator padded(buffer.data(), 64);
    EXPECT_EQ(padded.Allocate(1, 1), buffer.data());
    EXPECT_EQ(padded.Allocate(48, 16), buffer.data() + 16);
    EXPECT_EQ(padded.Allocate(1, 16), nullptr) << "aligned to the very end leaves no byte";
    EXPECT_EQ(padded.GetCursor(), buffer.data() + 64);
    EXPECT_EQ(padded.Allocate(~std::size_t{0}, 1), nullptr);
}

// The engine heap counts a runtime allocator's blocks under its owner's label, and a chain's blocks under the
// animation label, until they are given back.
TEST(RuntimeAllocatorTest, TheEngineHeapCountsBlocksUnderTheOwnersLabelUntilTheyAreGivenBack)
{
    const auto used = [](MemoryLabel label) {
        return MemoryManager::AllocatorForLabel(label)->GetAllocatedMemorySize();
    };
    // An owner whose label another allocator serves than the animation label's, so a block counted under the wrong
    // label would show.
    MemoryLabel owner = MemoryLabel::Animation;
    for (const MemoryLabel label : {MemoryLabel::Texture, MemoryLabel::GfxDevice, MemoryLabel::Manager})
    {
        if (MemoryManager::AllocatorForLabel(label) != MemoryManager::AllocatorForLabel(MemoryLabel::Animation))
            owner = label;
    }
    ASSERT_NE(owner, MemoryLabel::Animation);
    StrovanAllocator heap(owner);
    EXPECT_EQ(heap.GetLabel(), owner);
    const std::size_t before = used(owner);
    void* block = heap.Allocate(100, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(IsAligned(block, 16));
    EXPECT_GE(used(owner), before + 100);
    heap.Deallocate(block);
    EXPECT_EQ(used(owner), before);
    DeallocateIfNotNull<void>(nullptr, heap);

    const std::size_t animation = used(MemoryLabel::Animation);
    ChainedAllocator chain(4096);
    ASSERT_NE(chain.Allocate(16, 16), nullptr);
    ASSERT_NE(chain.Allocate(8000, 4), nullptr);
    EXPECT_GE(used(MemoryLabel::Animation), animation + 4096 + 8000);
    chain.Release();
    EXPECT_EQ(used(MemoryLabel::Animation), animation);
}

TEST(RuntimeAllocatorTest, ConstructionNotesEachRequestAndAnEmptyArrayAsksForNothing)
{
    CountingAllocator allocator;
    EXPECT_EQ(ConstructArray<float>(allocator, 0, 4), nullptr);
    EXPECT_EQ(allocator.allocations, 0);
    EXPECT_TRUE(allocator.notes.empty());

    Link* link = Construct<Link>(allocator, 4);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->weight, 0.5f);
    EXPECT_TRUE(link->next.IsNull());
    Link* links = ConstructArray<Link>(allocator, 3, 16);
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links[2].weight, 0.5f);
    ASSERT_EQ(allocator.notes.size(), 2u);
    EXPECT_EQ(allocator.notes[0].size, sizeof(Link));
    EXPECT_EQ(allocator.notes[0].count, 1u);
    EXPECT_EQ(allocator.notes[0].alignment, 4u);
    EXPECT_EQ(allocator.notes[1].size, 3 * sizeof(Link));
    EXPECT_EQ(allocator.notes[1].count, 3u);
    EXPECT_EQ(allocator.notes[1].alignment, 16u);
    EXPECT_STREQ(allocator.notes[1].label, "unknow");
    EXPECT_EQ(allocator.notes[1].file, nullptr);
    EXPECT_EQ(allocator.notes[1].line, 0);

    // Out of room: null, after the note.
    EXPECT_EQ(ConstructArray<Link>(allocator, 100, 4), nullptr);
    EXPECT_EQ(allocator.notes.size(), 3u);
    DeallocateIfNotNull(link, allocator);
    DeallocateIfNotNull<Link>(nullptr, allocator);
    EXPECT_EQ(allocator.deallocations, 1);
}

TEST(RuntimeAllocatorTest, RecordsReferringByOffsetStayValidWhenCopiedByteForByte)
{
    alignas(16) std::array<std::uint8_t, 128> buffer{};
    InPlaceAllocator place(buffer.data(), 128);
    Link* first = Construct<Link>(place);
    Link* second = Construct<Link>(place);
    ASSERT_TRUE(first->next.Set(second));
    second->weight = 2.0f;
    EXPECT_EQ(first->next.Get(), second);
    EXPECT_EQ(first->next->weight, 2.0f);

    alignas(16) std::array<std::uint8_t, 128> copy{};
    std::memcpy(copy.data(), buffer.data(), buffer.size());
    const auto* moved = reinterpret_cast<const Link*>(copy.data());
    EXPECT_EQ(moved->next.Get(),
              reinterpret_cast<const Link*>(copy.data() + (reinterpret_cast<std::uint8_t*>(second) - buffer.data())));
    EXPECT_EQ(moved->next->weight, 2.0f);

    // The second word stays 0, and a C++ copy keeps the target.
    std::uint32_t words[2];
    std::memcpy(words, &first->next, sizeof(words));
    EXPECT_EQ(words[1], 0u);
    const OffsetPtr<Link> kept = first->next;
    EXPECT_EQ(kept.Get(), second);
    ASSERT_TRUE(first->next.Set(nullptr));
    EXPECT_TRUE(first->next.IsNull());
}
} // namespace
