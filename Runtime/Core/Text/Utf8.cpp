/*
 * Converts one character at a time: the lead byte gives the length, Decode checks and joins the
 * bytes, and Append writes one or two units. `source` and `target` move on only past whole
 * characters, so after an early return both stand at the first unconverted one. The buffer and
 * array functions are built on this loop and take the unit count from how far the target span
 * shrank.
 */
#include "Core/Text/Utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>

namespace
{
constexpr std::size_t kLongestWellFormedSequence = 4;
constexpr int kLongestAnnouncedSequence = 6;
constexpr int kBitsPerTrailingByte = 6;
constexpr std::uint8_t kTrailingByteValueMask = 0x3F;

constexpr char32_t kFirstHighSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kFirstPairedCodePoint = 0x10000;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr int kBitsPerSurrogate = 10;
constexpr char32_t kSurrogateValueMask = 0x3FF;

// By sequence length; anything smaller has a shorter form.
constexpr std::array<char32_t, kLongestWellFormedSequence + 1> kSmallestCodePoint = {0, 0, 0x80, 0x800, 0x10000};

bool IsTrailingByte(std::uint8_t byte)
{
    return std::countl_one(byte) == 1;
}

std::size_t GetSequenceLength(std::uint8_t leadByte)
{
    // The leading one bits give the length: 0xE2 is 11100010, so 3. ASCII has none and counts as
    // 1, as does a stray trailing byte, which Decode then rejects.
    return std::clamp(std::countl_one(leadByte), 1, kLongestAnnouncedSequence);
}

std::optional<char32_t> Decode(std::string_view sequence)
{
    const std::uint8_t leadByte = sequence.front();
    if (IsTrailingByte(leadByte) || sequence.size() > kLongestWellFormedSequence)
        return std::nullopt;

    // Keeps the lead byte's value bits; each trailing byte adds six. 0xE2 0x82 0xAC gives 2, then
    // 0x82, then 0x20AC.
    char32_t value = leadByte & (0xFF >> std::countl_one(leadByte));
    for (const std::uint8_t byte : sequence.substr(1))
    {
        if (!IsTrailingByte(byte))
            return std::nullopt;
        value = (value << kBitsPerTrailingByte) | (byte & kTrailingByteValueMask);
    }

    const bool isSurrogate = value >= kFirstHighSurrogate && value <= kLastSurrogate;
    // Rejects overlong forms too: 0xC0 0x80 decodes to 0, below the two-byte minimum of 0x80. The
    // size check above keeps the index inside the table.
    if (value < kSmallestCodePoint[sequence.size()] || value > kLastCodePoint || isSurrogate)
        return std::nullopt;
    return value;
}

bool Append(char32_t codePoint, std::span<std::uint16_t>& target)
{
    const std::size_t unitCount = codePoint < kFirstPairedCodePoint ? 1 : 2;
    // Nothing is written unless the whole character fits, so a surrogate pair is never split.
    if (target.size() < unitCount)
        return false;

    if (unitCount == 1)
    {
        target[0] = codePoint;
    }
    else
    {
        // 0x1F600 less 0x10000 is 0xF600, whose upper bits give 0xD83D; the low ten bits, 0x200,
        // give 0xDE00.
        target[0] = kFirstHighSurrogate + ((codePoint - kFirstPairedCodePoint) >> kBitsPerSurrogate);
        target[1] = kFirstLowSurrogate + (codePoint & kSurrogateValueMask);
    }
    target = target.subspan(unitCount);
    return true;
}
} // namespace

ConversionResult ConvertUtf8ToUtf16(std::string_view& source, std::span<std::uint16_t>& target)
{
    while (!source.empty())
    {
        const std::size_t length = GetSequenceLength(source.front());
        if (length > source.size())
            return ConversionResult::SourceIncomplete;

        const std::optional<char32_t> codePoint = Decode(source.substr(0, length));
        if (!codePoint)
            return ConversionResult::IllFormed;
        if (!Append(*codePoint, target))
            return ConversionResult::TargetFull;
        source.remove_prefix(length);
    }
    return ConversionResult::Converted;
}

bool Utf8ToUtf16Buffer(std::string_view text, std::span<std::uint16_t> buffer, std::size_t& unitCount)
{
    std::span<std::uint16_t> unused = buffer;
    // An incomplete tail or a full buffer still answers true, with the characters converted so
    // far.
    const bool isWellFormed = ConvertUtf8ToUtf16(text, unused) != ConversionResult::IllFormed;
    unitCount = isWellFormed ? buffer.size() - unused.size() : 0;
    return isWellFormed;
}

bool Utf8ToUtf16Array(std::string_view text, dynamic_array<std::uint16_t>& units)
{
    std::size_t unitCount = 0;
    // One unit per byte is always enough: up to three bytes make one unit, and four make two.
    const bool isConverted =
        units.resize_uninitialized(text.size()) && Utf8ToUtf16Buffer(text, {units.data(), units.size()}, unitCount);
    // Trims to the units written, which is none after a failure.
    return units.resize_uninitialized(unitCount) && isConverted;
}
