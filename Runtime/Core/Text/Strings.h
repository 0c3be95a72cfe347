// Comparing and joining texts as bytes. Only the ASCII letters have a case, whatever the locale. Any thread.
#pragma once

#include <string>
#include <string_view>

bool BeginsWith(std::string_view text, std::string_view prefix);

// Both return the difference of the first differing characters as signed bytes, or 0. StrICmp compares in lower case.
int StrCmp(std::string_view left, std::string_view right);
int StrICmp(std::string_view left, std::string_view right);

constexpr char ToLower(char character)
{
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

std::string ToLower(std::string_view text);
std::string ConcatCStrings(std::string_view first, std::string_view second);

// An address as a log may show it: the values of the query parameters that carry secrets here, a player's key
// (`player`) and a password (`password`), read "***"; the rest stays as it is.
std::string AddressForLog(std::string_view address);

// A text as a log may show it: each such parameter of an address anywhere in it (after "?" or "&", up to the next
// "&", "#", white space, quote or angle bracket) masked as AddressForLog masks it.
std::string TextForLog(std::string_view text);
