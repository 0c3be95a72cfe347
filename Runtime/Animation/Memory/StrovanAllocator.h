// The animation runtime's allocator over the engine heap, under the memory label of the object that owns it. Every
// block it hands out must be given back before the owner goes.
#pragma once

#include "Animation/Memory/Allocator.h"
#include "Core/Memory/MemoryLabel.h"

namespace strovan::memory
{
class StrovanAllocator final : public Allocator
{
public:
    explicit StrovanAllocator(MemoryLabel label) : m_Label(label) {}

    // Never null: an exhausted heap is reported by the heap.
    void* Allocate(std::size_t size, std::size_t alignment) override;
    void Deallocate(void* pointer) override;

    MemoryLabel GetLabel() const { return m_Label; }

private:
    MemoryLabel m_Label;
};
} // namespace strovan::memory
