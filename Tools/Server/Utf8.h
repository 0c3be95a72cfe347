#pragma once

// Decoding of UTF-8 texts as they come in requests: only the shortest form of each code point is taken, and no
// surrogate or value past U+10FFFF.
#include <optional>
#include <string>
#include <string_view>

// The code points of `text`, or nothing when it is no well-formed UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view text);
