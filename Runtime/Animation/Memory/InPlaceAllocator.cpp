/*
 * Moves the cursor past the alignment padding and the request, or sets m_RanOut.
 */
#include "Animation/Memory/InPlaceAllocator.h"

namespace strovan::memory
{
void* InPlaceAllocator::Allocate(std::size_t size, std::size_t alignment)
{
    auto* aligned = static_cast<std::uint8_t*>(AlignPointer(m_Cursor, alignment));
    const std::size_t used = static_cast<std::size_t>(aligned - m_Start);
    // Testing `used` first keeps the subtraction from wrapping when padding alone passes the end.
    if (used > m_Capacity || size > m_Capacity - used)
    {
        m_RanOut = true;
        return nullptr;
    }
    m_Cursor = aligned + size;
    return aligned;
}
} // namespace strovan::memory
