// A 16-byte identifier, held as four little-endian words. All zeros means none. Any thread.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>

struct GUID
{
    std::array<std::uint32_t, 4> words = {};

    auto operator<=>(const GUID&) const = default;
};

GUID NewGUID();

// 32 lower-case hexadecimal digits: the bytes in order, each with its low nibble first.
std::string GUIDToString(const GUID& guid);
