/*
 * A byte buffer with separate read and write positions, over either borrowed memory or a block of
 * its own. Typed reads and stores all pass through ReadBuffer and StoreBuffer, which hold the
 * bounds checks; values are stored as their raw bytes in memory order. A store that outgrows the
 * buffer moves the contents to a larger block, which the stream then owns.
 */
#include "Physics/MemoryStream.h"

#include "Core/Memory/MemoryManager.h"

#include <cstring>
#include <limits>

namespace
{
constexpr std::size_t kAlignment = 16;
constexpr std::uint32_t kGrowth = 4096;
} // namespace

MemoryStream::MemoryStream(const std::uint8_t* data, std::uint32_t length) : m_Capacity(length)
{
    if (data != nullptr)
    {
        // Borrowed memory: it must stay valid for as long as the stream uses it.
        m_Buffer = const_cast<std::uint8_t*>(data);
        return;
    }
    m_OwnsData = true;
    if (length != 0)
        m_Buffer = static_cast<std::uint8_t*>(MemoryManager::AllocateAligned(length, kAlignment, MemoryLabel::Physics));
}

MemoryStream::~MemoryStream()
{
    if (m_OwnsData && m_Buffer != nullptr)
        MemoryManager::DeallocateLabelled(m_Buffer, MemoryLabel::Physics);
}

bool MemoryStream::ReadBuffer(void* destination, std::uint32_t count)
{
    // Compared without adding, so that a huge count cannot wrap round.
    if (m_ReadPosition > m_Capacity || count > m_Capacity - m_ReadPosition)
        return false;
    if (count != 0)
        std::memcpy(destination, m_Buffer + m_ReadPosition, count);
    m_ReadPosition += count;
    return true;
}

template <class Value>
Value MemoryStream::Read()
{
    // A failed read yields zero, with no other sign to the caller.
    Value value{};
    ReadBuffer(&value, sizeof(value));
    return value;
}

std::uint8_t MemoryStream::ReadByte()
{
    return Read<std::uint8_t>();
}

std::uint16_t MemoryStream::ReadWord()
{
    return Read<std::uint16_t>();
}

std::uint32_t MemoryStream::ReadDword()
{
    return Read<std::uint32_t>();
}

float MemoryStream::ReadFloat()
{
    return Read<float>();
}

double MemoryStream::ReadDouble()
{
    return Read<double>();
}

MemoryStream& MemoryStream::StoreBuffer(const void* source, std::uint32_t count)
{
    // Keeps the sum below from wrapping; a store that would pass the 32-bit limit is dropped
    // whole.
    if (count > std::numeric_limits<std::uint32_t>::max() - m_WriteSize)
        return *this;
    // An exact fit grows too: with 4092 of 4096 bytes written, storing 4 more raises the capacity
    // to 8192.
    if (m_WriteSize + count >= m_Capacity)
    {
        // Both forms leave room for `count`: from capacity 4096, 4 bytes give 8192 and 5000 bytes
        // give 14096.
        const std::uint64_t grown = count <= kGrowth ? std::uint64_t{m_Capacity} + kGrowth
                                                     : std::uint64_t{m_Capacity} + 2 * std::uint64_t{count};
        if (grown > std::numeric_limits<std::uint32_t>::max())
            return *this;
        auto* buffer = static_cast<std::uint8_t*>(
            MemoryManager::AllocateAligned(static_cast<std::size_t>(grown), kAlignment, MemoryLabel::Physics));
        // The old contents are copied before their block is freed, and a borrowed block is left to
        // its owner. `source` must not point into this stream's own buffer, since growth may free
        // it before the copy below.
        if (m_WriteSize != 0)
            std::memcpy(buffer, m_Buffer, m_WriteSize);
        if (m_OwnsData && m_Buffer != nullptr)
            MemoryManager::DeallocateLabelled(m_Buffer, MemoryLabel::Physics);
        m_Buffer = buffer;
        m_Capacity = static_cast<std::uint32_t>(grown);
        m_OwnsData = true;
    }
    if (count != 0)
        std::memcpy(m_Buffer + m_WriteSize, source, count);
    m_WriteSize += count;
    return *this;
}

MemoryStream& MemoryStream::StoreByte(std::uint8_t value)
{
    return StoreBuffer(&value, sizeof(value));
}

MemoryStream& MemoryStream::StoreWord(std::uint16_t value)
{
    return StoreBuffer(&value, sizeof(value));
}

MemoryStream& MemoryStream::StoreDword(std::uint32_t value)
{
    return StoreBuffer(&value, sizeof(value));
}

MemoryStream& MemoryStream::StoreFloat(float value)
{
    return StoreBuffer(&value, sizeof(value));
}

MemoryStream& MemoryStream::StoreDouble(double value)
{
    return StoreBuffer(&value, sizeof(value));
}
