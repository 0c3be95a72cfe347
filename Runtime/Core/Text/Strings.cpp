#include "Core/Text/Strings.h"

#include <functional>

namespace
{
signed char ByteAt(std::string_view text, std::size_t index)
{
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
