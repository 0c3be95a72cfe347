#include "Tools/Server/Arguments.h"

#include <httplib.h>

#include <charconv>

namespace
{
constexpr int kBadArgument = 400;

// Well-formed UTF-8 with no control characters.
bool IsPlainText(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t value = 0;
        if (lead < 0x80)
        {
            length = 1;
            value = lead;
        }
        else if ((lead & 0xE0) == 0xC0)
        {
            length = 2;
            value = lead & 0x1F;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            length = 3;
            value = lead & 0x0F;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            length = 4;
            value = lead & 0x07;
        }
        else
            return false;
        if (i + static_cast<std::size_t>(length) > text.size())
            return false;
        for (int k = 1; k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3F);
        }
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        if (value < 0x20 || value == 0x7F || (value >= 0x80 && value < 0xA0))
            return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}
} // namespace

int Arguments::Integer(const char* name, int low, int high) const
{
    if (m_Request.get_param_value_count(name) != 1)
        throw Refusal{kBadArgument, std::string("The request needs one value of ") + name + "."};
    const std::string text = m_Request.get_param_value(name);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw Refusal{kBadArgument, std::string("The value of ") + name + " is not allowed."};
    return value;
}

std::vector<int> Arguments::Integers(const char* name, int low, int high) const
{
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

std::string Arguments::Text(const char* name, std::size_t maxBytes) const
{
    if (m_Request.get_param_value_count(name) != 1)
        throw Refusal{kBadArgument, std::string("The request needs one value of ") + name + "."};
    std::string text = m_Request.get_param_value(name);
    if (text.size() > maxBytes || !IsPlainText(text))
        throw Refusal{kBadArgument, std::string("The text of ") + name + " is not allowed."};
    return text;
}

const std::string& Arguments::Client() const
{
    return m_Request.remote_addr;
}
