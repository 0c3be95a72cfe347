// Hands out memory from a chain of large blocks and frees only as a whole, through Release; an animation clip keeps
// its runtime data in one. Blocks come from the engine heap under the Animation label. A request larger than the
// block size gets a block of its own; the tail of a block too small for the next request is abandoned.
#pragma once

#include "Animation/Memory/Allocator.h"

#include <cstdint>

namespace strovan::memory
{
class ChainedAllocator final : public Allocator
{
public:
    static constexpr std::size_t kDataAlignment = 16;

    explicit ChainedAllocator(std::uint32_t blockSize) : m_BlockSize(blockSize) {}
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;
    ~ChainedAllocator() { Release(); }

    // Null when the heap gives no block, leaving the allocator as it was. Alignments above 16 are not supported.
    void* Allocate(std::size_t size, std::size_t alignment) override;
    // Blocks go back only with Release.
    void Deallocate(void*) override {}
    // Frees every block; the allocator is empty again and keeps its block size.
    void Release();

    std::uint32_t GetBlockSize() const { return m_BlockSize; }
    // The number of blocks in the chain and the data size of the current one (0 when empty).
    std::size_t GetBlockCount() const;
    std::uint32_t GetCurrentDataSize() const;

private:
    struct Block
    {
        Block* next;
        std::uint8_t* dataStart;
        std::uint32_t dataSize;
    };
    // The header's bytes plus the slack that aligns the data start.
    static constexpr std::size_t kBlockOverhead = sizeof(Block) + kDataAlignment - 1;

    Block* NewBlock(std::uint32_t dataSize);

    Block* m_Head = nullptr;
    Block* m_Current = nullptr;
    std::uint8_t* m_Cursor = nullptr;
    std::uint32_t m_BlockSize;
};
} // namespace strovan::memory
