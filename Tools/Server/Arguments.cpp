/*
 * Reads the parameters of an HTTP request and checks them before a handler uses them. Bad input is
 * answered by throwing a Refusal that carries status 400 and a sentence naming the parameter,
 * never its value.
 */
#include "Tools/Server/Arguments.h"
#include "Tools/Server/Utf8.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>

namespace
{
constexpr int kBadArgument = 400;

// Well-formed UTF-8 with no control characters.
bool IsPlainText(std::string_view text)
{
    // The test looks at decoded characters, not bytes, because bytes from 0x80 to 0x9F are
    // ordinary parts of longer UTF-8 sequences. Tabs and line breaks are refused as well.
    const std::optional<std::u32string> decoded = DecodeUtf8(text);
    return decoded && std::none_of(decoded->begin(), decoded->end(), [](char32_t value) {
               return value < 0x20 || value == 0x7F || (value >= 0x80 && value < 0xA0);
           });
}
} // namespace

int Arguments::Integer(const char* name, int low, int high) const
{
    // A repeated parameter is refused too, so there is no question of which value counts.
    if (m_Request.get_param_value_count(name) != 1)
        throw Refusal{kBadArgument, std::string("The request needs one value of ") + name + "."};
    const std::string text = m_Request.get_param_value(name);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty text, trailing characters as in "12x", and numbers too large for an int all fail. Both
    // bounds are allowed values.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw Refusal{kBadArgument, std::string("The value of ") + name + " is not allowed."};
    return value;
}

std::vector<int> Arguments::Integers(const char* name, int low, int high) const
{
    // A parameter that is not given yields an empty list, but one bad value refuses them all.
    std::vector<int> values;
    const std::size_t count = m_Request.get_param_value_count(name);
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::string text = m_Request.get_param_value(name, i);
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
            throw Refusal{kBadArgument, std::string("A value of ") + name + " is not allowed."};
        values.push_back(value);
    }
    return values;
}

bool Arguments::Has(const char* name) const
{
    return m_Request.has_param(name);
}

std::string Arguments::Single(const char* name) const
{
    if (m_Request.get_param_value_count(name) != 1)
        throw Refusal{kBadArgument, std::string("The request needs one value of ") + name + "."};
    return m_Request.get_param_value(name);
}

std::string Arguments::Text(const char* name, std::size_t maxBytes) const
{
    std::string text = Single(name);
    // The limit counts bytes, so a character such as "é" uses two.
    if (text.size() > maxBytes || !IsPlainText(text))
        throw Refusal{kBadArgument, std::string("The text of ") + name + " is not allowed."};
    return text;
}

const std::string& Arguments::Client() const
{
    // The reference points into the request and is valid only as long as that is.
    return m_Request.remote_addr;
}
