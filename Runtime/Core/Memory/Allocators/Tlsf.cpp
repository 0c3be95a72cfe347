#include "Core/Memory/Allocators/Tlsf.h"

#include "Core/Memory/Allocators/TlsfBlock.h"
#include "Core/Memory/Poison.h"
#include "Core/Memory/Sizes.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

namespace
{
constexpr std::size_t kWordSize = TlsfBlock::kWordSize;
constexpr unsigned kColumnBits = 5;
constexpr unsigned kColumnCount = 1 << kColumnBits;
// Row 0 holds the sizes below 2^kSmallSizeBits, a word apart. Each later row holds one power of two.
constexpr unsigned kSmallSizeBits = kColumnBits + std::countr_zero(kWordSize);
constexpr unsigned kSizeLimitBits = 30;
constexpr unsigned kRowCount = kSizeLimitBits - kSmallSizeBits + 1;
constexpr std::size_t kSizeLimit = std::size_t{1} << kSizeLimitBits;

unsigned FloorLog2(std::size_t value)
{
    return static_cast<unsigned>(std::bit_width(value)) - 1;
}

// Names one free list.
struct SizeClass
{
    static SizeClass Of(std::size_t size)
    {
        if (size < (1u << kSmallSizeBits))
            return {0, static_cast<unsigned>(size / kWordSize)};
        const unsigned log2 = FloorLog2(size);
        return {log2 - kSmallSizeBits + 1, static_cast<unsigned>(size >> (log2 - kColumnBits)) ^ kColumnCount};
    }

    bool operator==(const SizeClass&) const = default;

    unsigned row;
    unsigned column;
};

// The block size for a request; 0 when no block can serve it.
std::size_t AdjustRequest(std::size_t size)
{
    if (size == 0 || size >= kSizeLimit)
        return 0;
    return std::max(RoundUpToMultiple(size, kWordSize), TlsfBlock::kMinSize);
}

void PrintBlock(void* memory, std::size_t size, bool used, void*)
{
    const void* block = TlsfBlock::FromMemory(memory);
    std::printf("\t%p %s size: %zx (%p)\n", memory, used ? "used" : "free", size, block);
}
} // namespace

// The control structure at the start of the heap's memory: the free lists, and bitmaps of those that hold a block.
struct TlsfHeap
{
    TlsfHeap()
    {
        nullBlock.SetNextFree(&nullBlock);
        nullBlock.SetPreviousFree(&nullBlock);
        for (auto& row : heads)
            std::ranges::fill(row, &nullBlock);
    }

    std::byte* GetPool() { return reinterpret_cast<std::byte*>(this + 1); }
    TlsfBlock* GetFirstBlock() { return TlsfBlock::FromMemory(GetPool() + TlsfBlock::kOverhead); }

    void Insert(TlsfBlock* block)
    {
        const auto [row, column] = SizeClass::Of(block->GetSize());
        TlsfBlock*& head = heads[row][column];
        block->SetNextFree(head);
        block->SetPreviousFree(&nullBlock);
        head->SetPreviousFree(block);
        head = block;
        rowBitmap |= 1u << row;
        columnBitmaps[row] |= 1u << column;
    }

    void Remove(TlsfBlock* block)
    {
        TlsfBlock* next = block->GetNextFree();
        next->SetPreviousFree(block->GetPreviousFree());
        block->GetPreviousFree()->SetNextFree(next);

        const auto [row, column] = SizeClass::Of(block->GetSize());
        if (heads[row][column] != block)
            return;
        heads[row][column] = next;
        if (next == &nullBlock)
            columnBitmaps[row] &= ~(1u << column);
        if (columnBitmaps[row] == 0)
            rowBitmap &= ~(1u << row);
    }

    // The head of the first list in which every block holds `size`.
    TlsfBlock* FindFree(std::size_t size) const
    {
        auto [row, column] = SizeClass::Of(tlsf_round_to_class(size));
        if (row >= kRowCount)
            return nullptr;
        std::uint32_t columns = columnBitmaps[row] & (~0u << column);
        if (columns == 0)
        {
            const std::uint32_t rows = rowBitmap & (~0u << (row + 1));
            if (rows == 0)
                return nullptr;
            row = std::countr_zero(rows);
            columns = columnBitmaps[row];
        }
        return heads[row][std::countr_zero(columns)];
    }

    // Grows `block` over its free successor.
    void AbsorbNext(TlsfBlock* block)
    {
        TlsfBlock* next = block->GetNext();
        Remove(next);
        block->SetSize(block->GetSize() + TlsfBlock::kOverhead + next->GetSize());
    }

    void Release(TlsfBlock* block)
    {
        if (block->GetNext()->IsFree())
            AbsorbNext(block);
        if (block->IsPreviousFree())
        {
            TlsfBlock* previous = block->GetPrevious();
            Remove(previous);
            previous->SetSize(previous->GetSize() + TlsfBlock::kOverhead + block->GetSize());
            block = previous;
        }
        block->SetFree(true);
        Insert(block);
    }

    // Hands out a block that is in no list, less what it holds beyond `size` if that is enough for another block.
    void* Use(TlsfBlock* block, std::size_t size)
    {
        block->SetFree(false);
        if (block->GetSize() >= size + TlsfBlock::kOverhead + TlsfBlock::kMinSize)
        {
            const std::size_t tailSize = block->GetSize() - size - TlsfBlock::kOverhead;
            block->SetSize(size);
            block->GetNext()->Initialize(tailSize);
            Release(block->GetNext());
        }
        UnpoisonMemory(block->GetMemory(), block->GetSize());
        return block->GetMemory();
    }

    int CountListFaults(SizeClass list)
    {
        const bool hasBit = (columnBitmaps[list.row] & (1u << list.column)) != 0;
        TlsfBlock* head = heads[list.row][list.column];
        int faults = hasBit != (head != &nullBlock);
        for (TlsfBlock* block = head; block != &nullBlock; block = block->GetNextFree())
        {
            faults += !block->IsFree();
            faults += block->IsPreviousFree();
            faults += block->GetNext()->IsFree();
            faults += SizeClass::Of(block->GetSize()) != list;
            faults += block->GetSize() < TlsfBlock::kMinSize;
        }
        return faults;
    }

    int CountPoolFaults()
    {
        int faults = GetFirstBlock()->IsPreviousFree();
        for (TlsfBlock* block = GetFirstBlock(); !block->IsEndMarker(); block = block->GetNext())
            faults += block->GetNext()->IsPreviousFree() != block->IsFree();
        return faults;
    }

    TlsfBlock nullBlock{}; // Ends every list.
    std::uint32_t rowBitmap = 0;
    std::uint32_t columnBitmaps[kRowCount] = {};
    TlsfBlock* heads[kRowCount][kColumnCount];
};

// The control structure and the size words of the first block and the end marker.
constexpr std::size_t kHeapOverhead = sizeof(TlsfHeap) + 2 * TlsfBlock::kOverhead;
constinit const std::size_t kTlsfMinPoolSize = kHeapOverhead + TlsfBlock::kMinSize;
constinit const std::size_t kTlsfMaxPoolSize = kHeapOverhead + kSizeLimit - kWordSize;

TlsfHeap* tlsf_create(void* memory, std::size_t bytes)
{
    bytes -= bytes % kWordSize;
    if (bytes < kTlsfMinPoolSize || bytes > kTlsfMaxPoolSize)
    {
        std::printf("tlsf_create: Pool size must be between %zu and %zu bytes.\n", kTlsfMinPoolSize, kTlsfMaxPoolSize);
        return nullptr;
    }

    auto* heap = new (memory) TlsfHeap;
    TlsfBlock* block = heap->GetFirstBlock();
    block->Initialize(bytes - kHeapOverhead);
    block->GetNext()->Initialize(0);
    heap->Release(block);
    PoisonMemory(heap->GetPool(), bytes - sizeof(TlsfHeap));
    return heap;
}

void tlsf_dispose(TlsfHeap* heap)
{
    TlsfBlock* block = heap->GetFirstBlock();
    while (!block->IsEndMarker())
        block = block->GetNext();
    UnpoisonMemory(heap->GetPool(), block->GetMemory() - heap->GetPool());
}

void* tlsf_allocate(TlsfHeap* heap, std::size_t size)
{
    const std::size_t adjusted = AdjustRequest(size);
    TlsfBlock* block = adjusted != 0 ? heap->FindFree(adjusted) : nullptr;
    if (!block)
        return nullptr;
    heap->Remove(block);
    return heap->Use(block, adjusted);
}

void tlsf_release(TlsfHeap* heap, void* memory)
{
    if (!memory)
        return;
    TlsfBlock* block = TlsfBlock::FromMemory(memory);
    PoisonMemory(memory, block->GetSize());
    heap->Release(block);
}

void* tlsf_resize(TlsfHeap* heap, void* memory, std::size_t size)
{
    if (!memory)
        return tlsf_allocate(heap, size);
    if (size == 0)
    {
        tlsf_release(heap, memory);
        return nullptr;
    }
    const std::size_t adjusted = AdjustRequest(size);
    if (adjusted == 0)
        return nullptr;

    TlsfBlock* block = TlsfBlock::FromMemory(memory);
    const TlsfBlock* next = block->GetNext();
    const std::size_t current = block->GetSize();
    const std::size_t reach = next->IsFree() ? current + TlsfBlock::kOverhead + next->GetSize() : current;
    if (adjusted > reach)
    {
        void* moved = tlsf_allocate(heap, size);
        if (moved)
        {
            std::memcpy(moved, memory, std::min(current, size));
            tlsf_release(heap, memory);
        }
        return moved;
    }

    PoisonMemory(memory, current);
    if (adjusted > current)
        heap->AbsorbNext(block);
    return heap->Use(block, adjusted);
}

std::size_t tlsf_round_to_class(std::size_t size)
{
    if (size <= kColumnCount)
        return size;
    return RoundUpToMultiple(size, std::size_t{1} << (FloorLog2(size) - kColumnBits));
}

int tlsf_verify(TlsfHeap* heap)
{
    int faults = heap->CountPoolFaults();
    for (unsigned row = 0; row < kRowCount; ++row)
    {
        const bool hasBit = (heap->rowBitmap & (1u << row)) != 0;
        faults += hasBit != (heap->columnBitmaps[row] != 0);
        for (unsigned column = 0; column < kColumnCount; ++column)
            faults += heap->CountListFaults({row, column});
    }
    return -faults;
}

void tlsf_walk_pool(TlsfHeap* heap, TlsfWalker walker, void* user)
{
    if (!walker)
        walker = PrintBlock;
    for (TlsfBlock* block = heap->GetFirstBlock(); !block->IsEndMarker(); block = block->GetNext())
        walker(block->GetMemory(), block->GetSize(), !block->IsFree(), user);
}
