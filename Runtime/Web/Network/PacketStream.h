// The byte streams of the network peer's packets: values in network byte order, texts and byte strings with a
// 16-bit or 32-bit length before them, addresses as an inverted IPv4 address and a port. Reading never runs past the
// end: a read that would fails, leaves the stream failed, and every later read fails too.
#pragma once

#include "Web/Network/NetworkAddress.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class PacketWriter
{
public:
    void WriteU8(std::uint8_t value) { m_Bytes.push_back(value); }
    void WriteU16(std::uint16_t value);
    void WriteU32(std::uint32_t value);
    void WriteU64(std::uint64_t value);
    void WriteI32(std::int32_t value) { WriteU32(static_cast<std::uint32_t>(value)); }
    void WriteDouble(double value);
    void WriteBytes(std::span<const std::uint8_t> bytes);
    // A 16-bit length, then the bytes; longer texts are cut at 65535 bytes.
    void WriteText(const std::string& text);
    // A 32-bit length, then the bytes.
    void WriteByteString(std::span<const std::uint8_t> bytes);
    void WriteAddress(const NetworkAddress& address);

    const std::vector<std::uint8_t>& GetBytes() const { return m_Bytes; }
    std::vector<std::uint8_t> TakeBytes() { return std::move(m_Bytes); }

private:
    std::vector<std::uint8_t> m_Bytes;
};

class PacketReader
{
public:
    explicit PacketReader(std::span<const std::uint8_t> bytes) : m_Bytes(bytes) {}

    bool ReadU8(std::uint8_t& value);
    bool ReadU16(std::uint16_t& value);
    bool ReadU32(std::uint32_t& value);
    bool ReadU64(std::uint64_t& value);
    bool ReadI32(std::int32_t& value);
    bool ReadDouble(double& value);
    bool ReadText(std::string& text);
    // At most `limit` bytes; a longer string fails the stream.
    bool ReadByteString(std::vector<std::uint8_t>& bytes, std::size_t limit);
    bool ReadAddress(NetworkAddress& address);

    bool HasFailed() const { return m_Failed; }
    std::size_t GetRemaining() const { return m_Failed ? 0 : m_Bytes.size() - m_At; }

private:
    bool Take(std::size_t count, const std::uint8_t*& start);

    std::span<const std::uint8_t> m_Bytes;
    std::size_t m_At = 0;
    bool m_Failed = false;
};
