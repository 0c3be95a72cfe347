// The exact set of an allocator's live blocks: a four-level radix tree over the 48-bit address with one bit for each
// 16-byte granule. A node is freed as soon as no block lies below it. The owner locks around every call.
//
// Insert cannot fail, because a block that the C library has already moved could not be given back. Its nodes are
// set aside beforehand by Prepare.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class LiveBlockIndex
{
public:
    LiveBlockIndex() = default;
    LiveBlockIndex(const LiveBlockIndex&) = delete;
    LiveBlockIndex& operator=(const LiveBlockIndex&) = delete;
    ~LiveBlockIndex();

    // Makes sure of the memory for one later Insert; false when there is none.
    [[nodiscard]] bool Prepare();
    void Insert(const void* block);
    void Remove(const void* block);
    bool Contains(const void* block) const;

    // The bytes of the nodes in the tree.
    std::size_t GetMemorySize() const;

private:
    struct Node;

    static constexpr std::size_t kRootBits = 11;

    Node* TakeSpareNode();

    std::array<Node*, std::size_t{1} << kRootBits> m_Root{};
    std::size_t m_NodeCount = 0;
    Node* m_FirstSpare = nullptr;
    std::size_t m_SpareCount = 0;
    std::size_t m_PreparedInserts = 0;
};
