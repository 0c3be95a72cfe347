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

std::string AddressForLog(std::string_view address)
{
    const std::size_t query = address.find('?');
    if (query == std::string_view::npos)
        return std::string(address);
    const std::size_t fragment = address.find('#', query);
    std::string logged(address.substr(0, query + 1));
    const std::string_view parameters =
        address.substr(query + 1, fragment == std::string_view::npos ? fragment : fragment - query - 1);
    std::size_t start = 0;
    while (start <= parameters.size())
    {
        std::size_t end = parameters.find('&', start);
        if (end == std::string_view::npos)
            end = parameters.size();
        const std::string_view parameter = parameters.substr(start, end - start);
        const std::size_t equals = parameter.find('=');
        const std::string_view name = parameter.substr(0, equals);
        if (equals == std::string_view::npos || equals + 1 == parameter.size() ||
            (name != "player" && name != "password"))
            logged += parameter;
        else
            logged.append(parameter.substr(0, equals + 1)).append("***");
        if (end < parameters.size())
            logged += '&';
        start = end + 1;
    }
    if (fragment != std::string_view::npos)
        logged += address.substr(fragment);
    return logged;
}
