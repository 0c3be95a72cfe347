/*
 * Formats through vsnprintf into a fixed stack buffer, one element longer than the limit for the
 * terminator, and copies the result into a string; a formatting failure gives the empty string.
 */
#include "Core/Text/Format.h"

#include <array>
#include <cstdio>

std::string Format(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text = VFormat(format, arguments);
    va_end(arguments);
    return text;
}

std::string VFormat(const char* format, va_list arguments)
{
    std::array<char, kMaxFormattedLength + 1> buffer;
    if (FormatInto(buffer, format, arguments) < 0)
        return {};
    return buffer.data();
}

int FormatInto(std::span<char> buffer, const char* format, va_list arguments)
{
    return std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
}
