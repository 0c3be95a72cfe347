/*
 * Folds the input into the running checksum one byte at a time, using a 256-entry table that is
 * built on the first call and shared by later ones.
 */
#include "Animation/Strovan/Crc32.h"

#include <array>

namespace strovan
{
namespace
{
std::array<std::uint32_t, 256> BuildTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i)
    {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
} // namespace

std::uint32_t Crc32(std::string_view bytes)
{
    static const std::array<std::uint32_t, 256> table = BuildTable();
    std::uint32_t crc = 0xFFFFFFFFu;
    // Empty input skips the loop and returns 0, as the two inversions cancel.
    for (const char c : bytes)
        crc = table[(crc ^ static_cast<std::uint8_t>(c)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}
} // namespace strovan
