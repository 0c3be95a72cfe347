// The allocator interface of the animation runtime. Every runtime record is made and given back through an allocator
// that the caller passes in; the runtime never calls the engine heap itself. The records are plain data, so a whole
// graph of them may live in one chain of blocks or one buffer. An allocator is not locked: one owner uses it at a time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace strovan::memory
{
class Allocator
{
public:
    // `pointer` rounded up to the next multiple of `alignment`, a power of two.
    static void* AlignPointer(void* pointer, std::size_t alignment)
    {
        const auto address = reinterpret_cast<std::uintptr_t>(pointer);
        return reinterpret_cast<void*>(address + ((0 - address) & (alignment - 1)));
    }

    // At least `size` bytes at a multiple of `alignment` (1, 4 or 16), or null.
    virtual void* Allocate(std::size_t size, std::size_t alignment) = 0;
    // Gives a block back; null is accepted.
    virtual void Deallocate(void* pointer) = 0;
    // Told of each typed construction before its allocation, for an allocator that traces requests; free otherwise.
    virtual void NoteAllocation(std::size_t, std::size_t, std::size_t, const char*, const char*, int) {}

protected:
    Allocator() = default;
    Allocator(const Allocator&) = default;
    Allocator& operator=(const Allocator&) = default;
    ~Allocator() = default;
};
} // namespace strovan::memory
