// The eight bytes in front of every block of the default allocators and the pool heap. The raw memory of a block is
//
//     [padding: filler, then its own length] [header] [the user's bytes] [guard word]
#pragma once

#include <cstddef>
#include <cstdint>

class BlockHeader
{
public:
    // The raw bytes that a block needs wherever the raw memory happens to start.
    static std::size_t GetRawSize(std::size_t size, std::size_t alignment);
    // Lays a block out in `raw` and answers its user pointer.
    static void* Create(void* raw, std::size_t size, std::size_t alignment, int allocatorIdentifier);
    // The same for raw memory that was resized: `keptBytes` of contents move from `oldOffset` to the new user pointer.
    static void* Recreate(void* raw, std::size_t oldOffset, std::size_t keptBytes, std::size_t size,
                          std::size_t alignment, int allocatorIdentifier);
    static const BlockHeader& Of(const void* block) { return static_cast<const BlockHeader*>(block)[-1]; }
    static const BlockHeader& InRawMemory(const void* raw);

    std::size_t GetSize() const { return m_Size; }
    std::size_t GetOverhead() const;
    // From the start of the raw memory to the user pointer.
    std::size_t GetOffset() const { return GetPadding() + sizeof(BlockHeader); }
    void* GetRawMemory() const;
    // Whether resizing the raw memory for this alignment leaves the contents inside it.
    bool SurvivesResize(std::size_t alignment) const { return GetPadding() < alignment; }
    // False once something has written over the header's mark or the guard word.
    bool IsIntact() const;
    // Whether the block is still live. Its free takes the mark away first, so a second free of a block whose raw
    // memory nothing has reused since is known for one.
    bool IsLive() const;
    static void SetLive(void* block, bool isLive);

private:
    BlockHeader(std::size_t size, std::size_t alignment, bool hasPadding, int allocatorIdentifier);

    std::size_t GetPadding() const;

    std::uint32_t m_HasPadding : 1;
    std::uint32_t m_Size : 31;
    std::uint16_t m_AllocatorIdentifier;
    std::uint16_t m_AlignmentLog2 : 4;
    std::uint16_t m_Mark : 12;
};
