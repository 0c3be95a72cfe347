#pragma once

// Random values from the operating system, for identifiers that must not be guessed and for reward draws.
#include <cstdint>
#include <string>
#include <string_view>

namespace Random
{
// `count` random bytes, as lowercase hexadecimal text of twice that length.
std::string HexText(std::size_t count);
// `length` characters drawn uniformly from `alphabet`.
std::string Text(std::size_t length, std::string_view alphabet);
// Uniform in 0 .. bound - 1; bound must be positive.
std::uint64_t Below(std::uint64_t bound);
} // namespace Random
