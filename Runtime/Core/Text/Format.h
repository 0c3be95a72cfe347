// printf-style formatting into a string. Results are cut to kMaxFormattedLength characters. Any thread.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <span>
#include <string>

constexpr std::size_t kMaxFormattedLength = 10239;

[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...);
[[gnu::format(printf, 1, 0)]] std::string VFormat(const char* format, va_list arguments);

// Writes as much as fits, terminated. Returns the length of the uncut text, or a negative number on failure.
[[gnu::format(printf, 2, 0)]] int FormatInto(std::span<char> buffer, const char* format, va_list arguments);
