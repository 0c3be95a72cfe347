// Serves the label NewDelete straight from the C library, where the blocks of operator new come from as well.
// It keeps no counters. Any thread.
#pragma once

#include "Core/Memory/Allocators/BaseAllocator.h"

class IphoneNewLabelAllocator final : public BaseAllocator
{
public:
    using OwnershipTest = bool (*)(const void* block);

    // The C library cannot say whether a pointer is its own, so a block counts as this allocator's unless
    // `isOwnedElsewhere` says otherwise.
    IphoneNewLabelAllocator(const char* name, OwnershipTest isOwnedElsewhere)
        : BaseAllocator(name), m_IsOwnedElsewhere(isOwnedElsewhere)
    {
    }

    void* Allocate(std::size_t size, std::size_t alignment) override;
    void* Reallocate(void* block, std::size_t size, std::size_t alignment) override;
    void Deallocate(void* block) override;
    bool Contains(const void* block) const override { return !m_IsOwnedElsewhere(block); }
    std::size_t GetPtrSize(const void* block) const override { return GetMallocSize(block); }

    // At least the size that was asked for. `block` must come from the C library.
    static std::size_t GetMallocSize(const void* block);

private:
    OwnershipTest m_IsOwnedElsewhere;
};
