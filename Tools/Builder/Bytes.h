// The buffer in which the builder assembles stored forms, and the ways of adding to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kWordSize = 4;

// The cast lets ranges of char, std::byte and integers share this one function.
void Append(Bytes& out, const auto& range)
{
    for (const auto byte : range)
        out.push_back(static_cast<std::uint8_t>(byte));
}

// The argument's type sets how many bytes are added, so callers must fix its width first.
void AppendNative(Bytes& out, auto number)
{
    Append(out, std::as_bytes(std::span(&number, 1)));
}

// Keeps the low 32 bits; on a little-endian machine, 1 is stored as 0, 0, 0, 1.
inline void AppendBigEndianWord(Bytes& out, std::size_t word)
{
    AppendNative(out, __builtin_bswap32(static_cast<std::uint32_t>(word)));
}

inline void AppendTerminated(Bytes& out, std::string_view text)
{
    Append(out, text);
    out.push_back(0);
}

// 13 gives 16, while 0 and 16 stay as they are.
constexpr std::size_t RoundUpToWord(std::size_t size)
{
    return (size + kWordSize - 1) / kWordSize * kWordSize;
}

inline void PadToWord(Bytes& out)
{
    out.resize(RoundUpToWord(out.size()));
}
