// Carves memory out of one buffer that the caller owns, front to back; giving back does nothing. Made around one
// rebuild of a record graph inside an existing buffer and dropped afterwards.
#pragma once

#include "Animation/Memory/Allocator.h"

#include <cstdint>

namespace strovan::memory
{
class InPlaceAllocator final : public Allocator
{
public:
    InPlaceAllocator(void* buffer, std::uint32_t capacity)
        : m_Cursor(static_cast<std::uint8_t*>(buffer)), m_Start(static_cast<std::uint8_t*>(buffer)),
          m_Capacity(capacity)
    {
    }

    // Null, with the cursor left alone, when the request does not fit what is left; one that ends exactly at the
    // buffer's end fits.
    void* Allocate(std::size_t size, std::size_t alignment) override;
    void Deallocate(void*) override {}

    const void* GetCursor() const { return m_Cursor; }
    // True once a request did not fit.
    bool RanOut() const { return m_RanOut; }

private:
    std::uint8_t* m_Cursor;
    std::uint8_t* m_Start;
    std::uint32_t m_Capacity;
    bool m_RanOut = false;
};
} // namespace strovan::memory
