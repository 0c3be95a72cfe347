/*
 * Keeps a set of block addresses as a radix tree whose lowest nodes are bitmaps. Path splits an
 * address into a root slot, three node slots and a bit, and Insert, Remove and Contains follow it
 * down. Prepare must succeed before each Insert, which takes any new nodes from the spare list
 * that Prepare filled. Every node counts the blocks below it, so Remove can free it at zero.
 */
#include "Core/Memory/Allocators/LiveBlockIndex.h"

#include "Core/Memory/Allocators/LowLevelAllocator.h"

#include <utility>

namespace
{
constexpr std::size_t kGranuleBits = 4;
constexpr std::size_t kWordBits = 6;
constexpr std::size_t kSlotBits = 9;
constexpr std::size_t kSlotCount = std::size_t{1} << kSlotBits;
// Below the root: two levels of children, then the bitmap.
constexpr std::size_t kNodeLevels = 3;
constexpr std::size_t kBitmapLevel = kNodeLevels - 1;

// The way from the root to an address's bit.
struct Path
{
    explicit Path(const void* block)
    {
        // Splits from the low end: 4 bits dropped, 6 for the bit, 9 for each node slot, the rest
        // for the root. 0x1230 becomes granule 291, which is bit 35 of word 4, with the slots
        // above at 0. Addresses within the same 16 bytes share a bit.
        std::uintptr_t rest = reinterpret_cast<std::uintptr_t>(block) >> kGranuleBits;
        bit = std::uint64_t{1} << (rest % (1 << kWordBits));
        rest >>= kWordBits;
        for (std::size_t level = kNodeLevels; level-- > 0; rest >>= kSlotBits)
            slots[level] = rest % kSlotCount;
        rootSlot = rest;
    }

    std::size_t rootSlot;
    std::array<std::size_t, kNodeLevels> slots;
    std::uint64_t bit;
};
} // namespace

struct LiveBlockIndex::Node
{
    // The upper two levels use `children`, the lowest `bitmap`. Nodes come zeroed from Calloc, so
    // they start without children or bits.
    union {
        Node* children[kSlotCount];
        std::uint64_t bitmap[kSlotCount];
    };
    std::size_t liveBlocks;
    Node* nextSpare;
};

LiveBlockIndex::~LiveBlockIndex()
{
    while (m_FirstSpare)
        LowLevelAllocator::Free(TakeSpareNode());
}

bool LiveBlockIndex::Prepare()
{
    // An Insert takes at most three nodes, so with one already prepared a second needs six spares.
    // Nodes left over from an Insert count towards the next. On failure those gathered so far stay
    // on the list.
    while (m_SpareCount < (m_PreparedInserts + 1) * kNodeLevels)
    {
        auto* node = static_cast<Node*>(LowLevelAllocator::Calloc(1, sizeof(Node)));
        if (!node)
            return false;
        node->nextSpare = std::exchange(m_FirstSpare, node);
        ++m_SpareCount;
    }
    ++m_PreparedInserts;
    return true;
}

void LiveBlockIndex::Insert(const void* block)
{
    const Path path(block);
    Node* node = nullptr;
    for (std::size_t level = 0; level < kNodeLevels; ++level)
    {
        // A reference to the pointer itself, in the root or in the parent node, so that a new node
        // is linked in by the assignment.
        Node*& link = node ? node->children[path.slots[level - 1]] : m_Root[path.rootSlot];
        if (!link)
        {
            link = TakeSpareNode();
            ++m_NodeCount;
        }
        node = link;
        ++node->liveBlocks;
    }
    node->bitmap[path.slots[kBitmapLevel]] |= path.bit;
    --m_PreparedInserts;
}

void LiveBlockIndex::Remove(const void* block)
{
    const Path path(block);
    // The block must be in the set, as the links are followed without a null check.
    std::array<Node**, kNodeLevels> links{&m_Root[path.rootSlot]};
    for (std::size_t level = 0; level < kBitmapLevel; ++level)
        links[level + 1] = &(*links[level])->children[path.slots[level]];
    (*links[kBitmapLevel])->bitmap[path.slots[kBitmapLevel]] &= ~path.bit;

    // Goes from the bottom up, because each link below the root lies inside the node above, which
    // must not be freed before it.
    for (std::size_t level = kNodeLevels; level-- > 0;)
    {
        Node*& node = *links[level];
        if (--node->liveBlocks == 0)
        {
            LowLevelAllocator::Free(std::exchange(node, nullptr));
            --m_NodeCount;
        }
    }
}

bool LiveBlockIndex::Contains(const void* block) const
{
    const Path path(block);
    // Unlike Insert, this takes any address, so one beyond the root's 48-bit range is answered
    // with false.
    const Node* node = path.rootSlot < m_Root.size() ? m_Root[path.rootSlot] : nullptr;
    for (std::size_t level = 0; node && level < kBitmapLevel; ++level)
        node = node->children[path.slots[level]];
    return node && (node->bitmap[path.slots[kBitmapLevel]] & path.bit) != 0;
}

std::size_t LiveBlockIndex::GetMemorySize() const
{
    return m_NodeCount * sizeof(Node);
}

LiveBlockIndex::Node* LiveBlockIndex::TakeSpareNode()
{
    --m_SpareCount;
    return std::exchange(m_FirstSpare, m_FirstSpare->nextSpare);
}
