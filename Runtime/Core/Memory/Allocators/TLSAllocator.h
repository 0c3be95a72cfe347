// Serves the temporary labels by passing each call on to the calling thread's own allocator, so it needs no lock.
// Only the sizes may be asked for on a thread where it is not available. There is one in the process.
#pragma once

#include "Core/Memory/Allocators/BaseAllocator.h"

class TLSAllocator final : public BaseAllocator
{
public:
    using BaseAllocator::BaseAllocator;

    void* Allocate(std::size_t size, std::size_t alignment) override { return s_Target->Allocate(size, alignment); }

    void* Reallocate(void* block, std::size_t size, std::size_t alignment) override
    {
        return s_Target->Reallocate(block, size, alignment);
    }

    void Deallocate(void* block) override { s_Target->Deallocate(block); }
    bool Contains(const void* block) const override { return s_Target->Contains(block); }
    bool IsAvailableOnThisThread() const override { return s_Target != nullptr; }
    bool CheckIntegrity() const override { return s_Target->CheckIntegrity(); }
    std::size_t GetPtrSize(const void* block) const override { return s_Target->GetPtrSize(block); }
    void* GetUserPointer(void* block) const override { return s_Target->GetUserPointer(block); }

    std::size_t GetAllocatedMemorySize() const override { return s_Target ? s_Target->GetAllocatedMemorySize() : 0; }
    std::size_t GetReservedSize() const override { return s_Target ? s_Target->GetReservedSize() : 0; }

    std::size_t GetAllocatedWithOverheadSize() const override
    {
        return s_Target ? s_Target->GetAllocatedWithOverheadSize() : 0;
    }

    // Keeps the thread's allocator if it has one already.
    void ThreadInitialize(BaseAllocator* allocator) override
    {
        if (!s_Target)
            s_Target = allocator;
    }

    void ThreadCleanup() { s_Target = nullptr; }

private:
    static inline thread_local constinit BaseAllocator* s_Target = nullptr;
};
