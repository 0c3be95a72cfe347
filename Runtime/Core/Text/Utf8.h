// Conversion of UTF-8 text to UTF-16. Overlong forms, encoded surrogates and values past U+10FFFF are ill formed.
// No terminator is written. Any thread.
#pragma once

#include "Core/Containers/dynamic_array.h"

#include <cstdint>
#include <span>
#include <string_view>

enum class ConversionResult
{
    Converted = 0,
    SourceIncomplete = 1, // the text ends inside a character
    TargetFull = 2,
    IllFormed = 3,
};

// Advances `source` and `target` past the whole characters converted.
ConversionResult ConvertUtf8ToUtf16(std::string_view& source, std::span<std::uint16_t>& target);

// Both drop an incomplete last character, and answer false with no units for ill-formed text.
// A buffer with as many units as the text has bytes is always large enough.
bool Utf8ToUtf16Buffer(std::string_view text, std::span<std::uint16_t> buffer, std::size_t& unitCount);
bool Utf8ToUtf16Array(std::string_view text, dynamic_array<std::uint16_t>& units);
