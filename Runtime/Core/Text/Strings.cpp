/*
 * Compares texts through one template that takes the case folding as a parameter, and masks secret
 * query values for logs. StrCmp and StrICmp differ only in that folding. AddressForLog hands
 * straight on to TextForLog, so a change to the masking affects both.
 */
#include "Core/Text/Strings.h"

#include <algorithm>
#include <functional>

namespace
{
signed char ByteAt(std::string_view text, std::size_t index)
{
    // Past its end a text reads as zero, so "ab" against "abc" gives 0 - 99 = -99. Bytes from 0x80
    // up are negative and sort before ASCII.
    return index < text.size() ? text[index] : '\0';
}

template <class Fold>
int Compare(std::string_view left, std::string_view right, Fold fold)
{
    for (std::size_t i = 0; i < left.size() || i < right.size(); ++i)
    {
        if (const int difference = fold(ByteAt(left, i)) - fold(ByteAt(right, i)); difference != 0)
            return difference;
    }
    return 0;
}
} // namespace

bool BeginsWith(std::string_view text, std::string_view prefix)
{
    return text.starts_with(prefix);
}

int StrCmp(std::string_view left, std::string_view right)
{
    return Compare(left, right, std::identity());
}

int StrICmp(std::string_view left, std::string_view right)
{
    return Compare(left, right, [](char character) { return ToLower(character); });
}

std::string ToLower(std::string_view text)
{
    std::string lower(text);
    for (char& character : lower)
        character = ToLower(character);
    return lower;
}

std::string ConcatCStrings(std::string_view first, std::string_view second)
{
    std::string joined;
    joined.reserve(first.size() + second.size());
    joined.append(first).append(second);
    return joined;
}

std::string AddressForLog(std::string_view address)
{
    return TextForLog(address);
}

std::string TextForLog(std::string_view text)
{
    constexpr std::string_view kSecretNames[] = {"player=", "password="};
    constexpr std::string_view kValueEnds = "&# \t\r\n'\"<>";
    std::string logged;
    // How much of `text` has been dealt with. It stays 0 until a value is masked, which the check
    // after the loop relies on.
    std::size_t copied = 0;
    for (std::size_t at = text.find_first_of("?&"); at != std::string_view::npos; at = text.find_first_of("?&", at + 1))
    {
        const std::string_view rest = text.substr(at + 1);
        for (const std::string_view name : kSecretNames)
        {
            if (!rest.starts_with(name))
                continue;
            const std::size_t valueStart = at + 1 + name.size();
            const std::size_t valueEnd = std::min(text.find_first_of(kValueEnds, valueStart), text.size());
            // An empty value has nothing to mask and stays as it is.
            if (valueEnd == valueStart)
                break;
            logged.append(text.substr(copied, valueStart - copied)).append("***");
            copied = valueEnd;
            // The next search starts at at + 1, which is the character that ended the value. In
            // "?player=ab&password=c" that is the "&" that introduces the password, which would be
            // missed if the search began any later.
            at = valueEnd - 1;
            break;
        }
    }
    if (copied == 0)
        return std::string(text);
    logged.append(text.substr(copied));
    return logged;
}
