// A byte stream over memory for cooked collision data: reads are bounded by the capacity, writes grow an owned
// buffer. A stream made over caller bytes reads them in place and switches to a buffer of its own when written past
// them, leaving the caller's bytes untouched. One thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

class MemoryStream
{
public:
    // With data, the stream reads those `length` bytes and does not own them; without, it owns a new buffer of
    // `length` bytes.
    MemoryStream(const std::uint8_t* data, std::uint32_t length);
    ~MemoryStream();
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    // A read past the capacity copies nothing, leaves the position and answers 0.
    std::uint8_t ReadByte();
    std::uint16_t ReadWord();
    std::uint32_t ReadDword();
    float ReadFloat();
    double ReadDouble();
    // False when `count` bytes from the read position pass the capacity.
    bool ReadBuffer(void* destination, std::uint32_t count);

    MemoryStream& StoreByte(std::uint8_t value);
    MemoryStream& StoreWord(std::uint16_t value);
    MemoryStream& StoreDword(std::uint32_t value);
    MemoryStream& StoreFloat(float value);
    MemoryStream& StoreDouble(double value);
    // Grows the buffer by 4096 bytes for a small write, else by twice the write, when the write would fill it.
    MemoryStream& StoreBuffer(const void* source, std::uint32_t count);

    std::uint32_t GetReadPosition() const { return m_ReadPosition; }
    std::uint32_t GetWriteSize() const { return m_WriteSize; }
    std::uint32_t GetCapacity() const { return m_Capacity; }
    const std::uint8_t* GetData() const { return m_Buffer; }

private:
    template <class Value>
    Value Read();

    bool m_OwnsData = false;
    std::uint32_t m_ReadPosition = 0;
    std::uint32_t m_WriteSize = 0;
    std::uint32_t m_Capacity = 0;
    std::uint8_t* m_Buffer = nullptr;
};
