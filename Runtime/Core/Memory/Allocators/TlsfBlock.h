// The header of a block in a TLSF heap. Only the size word costs memory: the word before it is the last word of the
// previous block and is in use only while that one is free, and the list links lie in the block's own free memory.
// Free memory is poisoned, so whatever touches a field is exempt from the address sanitiser.
#pragma once

#include <cstddef>

class TlsfBlock
{
public:
    static constexpr std::size_t kWordSize = sizeof(std::size_t);
    // What a used block costs beyond its size.
    static constexpr std::size_t kOverhead = kWordSize;
    // Room for the two list links and the next block's link back.
    static constexpr std::size_t kMinSize = 3 * kWordSize;

    static TlsfBlock* FromMemory(void* memory)
    {
        return reinterpret_cast<TlsfBlock*>(static_cast<std::byte*>(memory) - kMemoryOffset);
    }

    std::byte* GetMemory() { return reinterpret_cast<std::byte*>(this) + kMemoryOffset; }
    std::size_t GetSize() const { return GetSizeWord() & ~kFlags; }
    bool IsFree() const { return (GetSizeWord() & kFreeFlag) != 0; }
    bool IsPreviousFree() const { return (GetSizeWord() & kPreviousFreeFlag) != 0; }
    bool IsEndMarker() const { return GetSize() == 0; }
    TlsfBlock* GetNext() { return FromMemory(GetMemory() + GetSize() + kOverhead); }

    // Starts a used block that follows a used block.
    void Initialize(std::size_t size) { SetSizeWord(size); }
    void SetSize(std::size_t size) { SetSizeWord(size | (GetSizeWord() & kFlags)); }

    // Also tells the next block.
    void SetFree(bool isFree)
    {
        SetFlag(kFreeFlag, isFree);
        GetNext()->SetFlag(kPreviousFreeFlag, isFree);
        if (isFree)
            GetNext()->SetPrevious(this);
    }

    // Only while the previous block is free.
    [[gnu::no_sanitize_address]] TlsfBlock* GetPrevious() const { return m_Previous; }

    // Only while this block is free.
    [[gnu::no_sanitize_address]] TlsfBlock* GetNextFree() const { return m_NextFree; }
    [[gnu::no_sanitize_address]] TlsfBlock* GetPreviousFree() const { return m_PreviousFree; }
    [[gnu::no_sanitize_address]] void SetNextFree(TlsfBlock* block) { m_NextFree = block; }
    [[gnu::no_sanitize_address]] void SetPreviousFree(TlsfBlock* block) { m_PreviousFree = block; }

private:
    static constexpr std::size_t kMemoryOffset = 2 * kWordSize;
    static constexpr std::size_t kFreeFlag = 1;
    static constexpr std::size_t kPreviousFreeFlag = 2;
    static constexpr std::size_t kFlags = kFreeFlag | kPreviousFreeFlag;

    [[gnu::no_sanitize_address]] std::size_t GetSizeWord() const { return m_SizeAndFlags; }
    [[gnu::no_sanitize_address]] void SetSizeWord(std::size_t word) { m_SizeAndFlags = word; }
    [[gnu::no_sanitize_address]] void SetPrevious(TlsfBlock* block) { m_Previous = block; }
    void SetFlag(std::size_t flag, bool isSet) { SetSizeWord(isSet ? GetSizeWord() | flag : GetSizeWord() & ~flag); }

    TlsfBlock* m_Previous;
    std::size_t m_SizeAndFlags;
    TlsfBlock* m_NextFree;
    TlsfBlock* m_PreviousFree;
};
