/*
 * Parses mostly by consuming: each Take helper shortens a view from the front, so a parser is a
 * chain of calls in text order, and a missing part takes nothing. SimpleStringToFloat and
 * GetNumericVersion work this way. StringToInt leaves the parsing to strtol, and HexStringToBytes
 * indexes its digit pairs directly.
 */
#include "Core/Text/NumberText.h"

#include "Core/Text/Strings.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace
{
constexpr int kBitsPerNibble = 4;

// The values rise with the stage, so a beta orders below the final release of the same numbers.
enum class ReleaseType : std::uint32_t
{
    Unknown = 0,
    Development = 2,
    Alpha = 4,
    Beta = 6,
    Final = 8,
};

// The Take functions remove what they read from the front of `text`.
bool Take(std::string_view& text, char character)
{
    if (!text.starts_with(character))
        return false;
    text.remove_prefix(1);
    return true;
}

std::string_view TakeDigits(std::string_view& text, std::size_t maxCount = std::string_view::npos)
{
    // From "123." with a limit of 2 this takes "12" and leaves "3.".
    const std::string_view digits = text.substr(0, std::min(text.find_first_not_of("0123456789"), maxCount));
    text.remove_prefix(digits.size());
    return digits;
}

std::uint32_t TakeDigitsAsNibbles(std::string_view& text, std::size_t maxCount)
{
    std::uint32_t nibbles = 0;
    // Each decimal digit gets four bits of its own, so "12" becomes 0x12 and not 12.
    for (const char digit : TakeDigits(text, maxCount))
        nibbles = (nibbles << kBitsPerNibble) | (digit - '0');
    return nibbles;
}

ReleaseType TakeReleaseType(std::string_view& text)
{
    // A version that ends here counts as final: "4.2.0" gives 0x04208000, just below "4.2.0f4".
    if (text.empty())
        return ReleaseType::Final;

    const char letter = ToLower(text.front());
    // Even an unknown letter is consumed, so the build digits after it are still read.
    text.remove_prefix(1);
    switch (letter)
    {
    case 'd':
        return ReleaseType::Development;
    case 'a':
        return ReleaseType::Alpha;
    case 'b':
        return ReleaseType::Beta;
    case 'f':
    case 'r':
        return ReleaseType::Final;
    default:
        return ReleaseType::Unknown;
    }
}

std::uint8_t HexDigitValue(char digit)
{
    return digit <= '9' ? digit - '0' : digit - 'a' + 10;
}
} // namespace

std::string IntToString(int value)
{
    return std::to_string(value);
}

int StringToInt(std::string_view text)
{
    using Limits = std::numeric_limits<int>;
    // strtol needs a terminator, which a view may lack, hence the copy. The clamp then brings a
    // long into range: "3000000000" gives 2147483647.
    const long value = std::strtol(std::string(text).c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, Limits::min(), Limits::max()));
}

float SimpleStringToFloat(std::string_view text, int* consumedCount)
{
    std::string_view rest = text;
    // Only one sign is taken: "+-5" stops after the plus and gives 0 with one character consumed.
    const bool isNegative = !Take(rest, '+') && Take(rest, '-');

    double value = 0;
    for (const char digit : TakeDigits(rest))
        value = value * 10 + (digit - '0');

    if (Take(rest, '.'))
    {
        double factor = 0.1;
        for (const char digit : TakeDigits(rest))
        {
            value += (digit - '0') * factor;
            factor *= 0.1;
        }
    }

    if (consumedCount)
        *consumedCount = static_cast<int>(text.size() - rest.size());
    return static_cast<float>(isNegative ? -value : value);
}

bool HexStringToBytes(std::string_view text, std::span<std::uint8_t> bytes)
{
    // An odd last digit is ignored: "0a1" fills one byte with 0x0a.
    const std::size_t count = std::min(bytes.size(), text.size() / 2);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = (HexDigitValue(text[2 * i]) << kBitsPerNibble) | HexDigitValue(text[2 * i + 1]);
    std::ranges::fill(bytes.subspan(count), 0);
    return count == bytes.size();
}

std::uint32_t GetNumericVersion(std::string_view text)
{
    if (text.empty())
        return 0;

    const std::uint32_t major = TakeDigitsAsNibbles(text, 2);
    const std::uint32_t minor = Take(text, '.') ? TakeDigitsAsNibbles(text, 1) : 0;
    const std::uint32_t fix = Take(text, '.') ? TakeDigitsAsNibbles(text, 1) : 0;
    const auto releaseType = static_cast<std::uint32_t>(TakeReleaseType(text));
    const std::uint32_t build = TakeDigitsAsNibbles(text, 3);
    return (major << 24) | (minor << 20) | (fix << 16) | (releaseType << 12) | build;
}
