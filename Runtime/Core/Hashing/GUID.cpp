/*
 * Draws identifiers from the system's random source and writes them as hexadecimal text.
 */
#include "Core/Hashing/GUID.h"

#include <random>
#include <string_view>

GUID NewGUID()
{
    std::random_device entropy;
    GUID guid;
    for (std::uint32_t& word : guid.words)
        word = entropy();
    return guid;
}

std::string GUIDToString(const GUID& guid)
{
    constexpr std::string_view kDigits = "0123456789abcdef";
    constexpr int kDigitsPerWord = 8;

    std::string text;
    for (std::uint32_t word : guid.words)
    {
        for (int i = 0; i < kDigitsPerWord; ++i)
        {
            // The lowest nibble comes out first, so the word 0x12345678 reads "87654321".
            text += kDigits[word % kDigits.size()];
            word /= kDigits.size();
        }
    }
    return text;
}
