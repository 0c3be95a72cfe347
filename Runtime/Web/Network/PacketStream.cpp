/*
 * Writes and reads the fields of a packet with the high byte first, whatever the byte order of the
 * machine. The wider numbers are built from the narrower ones, and reading goes through Take,
 * which checks the bounds and moves m_At. Once a read fails for lack of bytes, m_Failed makes the
 * later ones fail too, so a caller can read a run of fields and check at the end.
 */
#include "Web/Network/PacketStream.h"

#include <algorithm>
#include <bit>
#include <cstring>

void PacketWriter::WriteU16(std::uint16_t value)
{
    // 0x1234 goes out as 0x12, 0x34.
    WriteU8(static_cast<std::uint8_t>(value >> 8));
    WriteU8(static_cast<std::uint8_t>(value));
}

void PacketWriter::WriteU32(std::uint32_t value)
{
    WriteU16(static_cast<std::uint16_t>(value >> 16));
    WriteU16(static_cast<std::uint16_t>(value));
}

void PacketWriter::WriteU64(std::uint64_t value)
{
    WriteU32(static_cast<std::uint32_t>(value >> 32));
    WriteU32(static_cast<std::uint32_t>(value));
}

void PacketWriter::WriteDouble(double value)
{
    WriteU64(std::bit_cast<std::uint64_t>(value));
}

void PacketWriter::WriteBytes(std::span<const std::uint8_t> bytes)
{
    m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
}

void PacketWriter::WriteText(const std::string& text)
{
    // The length field has 16 bits, so a longer text is cut to 65535 bytes; an uncut length would
    // wrap and the reader would take the rest for other fields.
    const std::size_t length = std::min<std::size_t>(text.size(), 0xFFFF);
    WriteU16(static_cast<std::uint16_t>(length));
    WriteBytes({reinterpret_cast<const std::uint8_t*>(text.data()), length});
}

void PacketWriter::WriteByteString(std::span<const std::uint8_t> bytes)
{
    WriteU32(static_cast<std::uint32_t>(bytes.size()));
    WriteBytes(bytes);
}

void PacketWriter::WriteAddress(const NetworkAddress& address)
{
    WriteU32(~address.ip);
    WriteU16(address.port);
}

bool PacketReader::Take(std::size_t count, const std::uint8_t*& start)
{
    // Compared with the bytes left, because m_At + count could overflow. m_At grows only by counts
    // that passed this test, so the subtraction cannot wrap.
    if (m_Failed || count > m_Bytes.size() - m_At)
    {
        m_Failed = true;
        return false;
    }
    start = m_Bytes.data() + m_At;
    m_At += count;
    return true;
}

bool PacketReader::ReadU8(std::uint8_t& value)
{
    const std::uint8_t* at = nullptr;
    if (!Take(1, at))
        return false;
    value = at[0];
    return true;
}

bool PacketReader::ReadU16(std::uint16_t& value)
{
    const std::uint8_t* at = nullptr;
    if (!Take(2, at))
        return false;
    value = static_cast<std::uint16_t>(at[0] << 8 | at[1]);
    return true;
}

bool PacketReader::ReadU32(std::uint32_t& value)
{
    const std::uint8_t* at = nullptr;
    if (!Take(4, at))
        return false;
    // Without the casts a top byte of 0x80 or more would be shifted into the sign bit of an int.
    value = static_cast<std::uint32_t>(at[0]) << 24 | static_cast<std::uint32_t>(at[1]) << 16 |
            static_cast<std::uint32_t>(at[2]) << 8 | at[3];
    return true;
}

bool PacketReader::ReadU64(std::uint64_t& value)
{
    std::uint32_t high = 0;
    std::uint32_t low = 0;
    if (!ReadU32(high) || !ReadU32(low))
        return false;
    value = static_cast<std::uint64_t>(high) << 32 | low;
    return true;
}

bool PacketReader::ReadI32(std::int32_t& value)
{
    std::uint32_t bits = 0;
    if (!ReadU32(bits))
        return false;
    value = static_cast<std::int32_t>(bits);
    return true;
}

bool PacketReader::ReadDouble(double& value)
{
    std::uint64_t bits = 0;
    if (!ReadU64(bits))
        return false;
    value = std::bit_cast<double>(bits);
    return true;
}

bool PacketReader::ReadText(std::string& text)
{
    std::uint16_t length = 0;
    const std::uint8_t* at = nullptr;
    if (!ReadU16(length) || !Take(length, at))
        return false;
    text.assign(reinterpret_cast<const char*>(at), length);
    return true;
}

bool PacketReader::ReadByteString(std::vector<std::uint8_t>& bytes, std::size_t limit)
{
    std::uint32_t length = 0;
    const std::uint8_t* at = nullptr;
    if (!ReadU32(length))
        return false;
    // Checked before anything is copied. The whole reader fails, because m_At now stands behind
    // the length and the next read would start inside the bytes.
    if (length > limit)
    {
        m_Failed = true;
        return false;
    }
    if (!Take(length, at))
        return false;
    bytes.assign(at, at + length);
    return true;
}

bool PacketReader::ReadAddress(NetworkAddress& address)
{
    std::uint32_t inverted = 0;
    std::uint16_t port = 0;
    if (!ReadU32(inverted) || !ReadU16(port))
        return false;
    address = {~inverted, port};
    return true;
}
