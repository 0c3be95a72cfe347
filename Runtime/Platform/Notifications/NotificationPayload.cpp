#include "Platform/Notifications/NotificationPayload.h"

#include <charconv>
#include <cstdint>

namespace
{
// Deep enough for any payload a device delivers, shallow enough for the stack.
constexpr int kDeepestNesting = 64;

class PayloadReader
{
public:
    explicit PayloadReader(std::string_view text) : m_Text(text) {}

    std::string ReadDocument(NotificationPayload& payload)
    {
        if (!ReadValue(payload, 0))
            return Error();
        SkipSpace();
        if (m_At != m_Text.size())
            return Fail("text after the end"), Error();
        return {};
    }

private:
    bool Fail(const char* what)
    {
        if (m_Error.empty())
            m_Error = what;
        return false;
    }

    std::string Error() const { return m_Error + " at character " + std::to_string(m_At + 1); }

    void SkipSpace()
    {
        while (m_At < m_Text.size() &&
               (m_Text[m_At] == ' ' || m_Text[m_At] == '\t' || m_Text[m_At] == '\n' || m_Text[m_At] == '\r'))
            ++m_At;
    }

    bool Take(char expected)
    {
        SkipSpace();
        if (m_At < m_Text.size() && m_Text[m_At] == expected)
        {
            ++m_At;
            return true;
        }
        return false;
    }

    bool TakeWord(std::string_view word)
    {
        if (m_Text.substr(m_At, word.size()) != word)
            return false;
        m_At += word.size();
        return true;
    }

    bool ReadValue(NotificationPayload& value, int depth)
    {
        if (depth > kDeepestNesting)
            return Fail("nested too deeply");
        SkipSpace();
        if (m_At >= m_Text.size())
            return Fail("a value is missing");
        const char first = m_Text[m_At];
        if (first == '{')
            return ReadObject(value, depth);
        if (first == '[')
            return ReadArray(value, depth);
        if (first == '"')
        {
            std::string text;
            if (!ReadString(text))
                return false;
            value = NotificationPayload::MakeString(std::move(text));
            return true;
        }
        if (TakeWord("true"))
            return value = NotificationPayload::MakeBoolean(true), true;
        if (TakeWord("false"))
            return value = NotificationPayload::MakeBoolean(false), true;
        if (TakeWord("null"))
            return value = NotificationPayload(), true;
        return ReadNumber(value);
    }

    bool ReadObject(NotificationPayload& value, int depth)
    {
        ++m_At;
        value = NotificationPayload::MakeObject();
        if (Take('}'))
            return true;
        do
        {
            SkipSpace();
            std::string key;
            if (m_At >= m_Text.size() || m_Text[m_At] != '"')
                return Fail("a key must be a string");
            if (!ReadString(key))
                return false;
            if (!Take(':'))
                return Fail("a colon must follow a key");
            NotificationPayload member;
            if (!ReadValue(member, depth + 1))
                return false;
            value.Set(std::move(key), std::move(member));
        } while (Take(','));
        return Take('}') || Fail("an object must end with }");
    }

    bool ReadArray(NotificationPayload& value, int depth)
    {
        ++m_At;
        value = NotificationPayload::MakeArray();
        if (Take(']'))
            return true;
        do
        {
            NotificationPayload element;
            if (!ReadValue(element, depth + 1))
                return false;
            value.Append(std::move(element));
        } while (Take(','));
        return Take(']') || Fail("an array must end with ]");
    }

    bool ReadNumber(NotificationPayload& value)
    {
        const char* begin = m_Text.data() + m_At;
        double number = 0.0;
        const auto result = std::from_chars(begin, m_Text.data() + m_Text.size(), number);
        if (result.ec != std::errc() || result.ptr == begin)
            return Fail("not a value");
        m_At += static_cast<std::size_t>(result.ptr - begin);
        value = NotificationPayload::MakeNumber(number);
        return true;
    }

    bool ReadHexQuad(std::uint32_t& unit)
    {
        if (m_At + 4 > m_Text.size())
            return Fail("a \\u escape needs four hexadecimal digits");
        const char* begin = m_Text.data() + m_At;
        const auto result = std::from_chars(begin, begin + 4, unit, 16);
        if (result.ec != std::errc() || result.ptr != begin + 4)
            return Fail("a \\u escape needs four hexadecimal digits");
        m_At += 4;
        return true;
    }

    static void AppendUtf8(std::string& text, std::uint32_t code)
    {
        if (code < 0x80)
            text += static_cast<char>(code);
        else if (code < 0x800)
        {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
        else if (code < 0x10000)
        {
            text += static_cast<char>(0xE0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
        else
        {
            text += static_cast<char>(0xF0 | (code >> 18));
            text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    bool ReadEscape(std::string& text)
    {
        if (m_At >= m_Text.size())
            return Fail("a string must end with \"");
        const char escaped = m_Text[m_At++];
        switch (escaped)
        {
        case '"':
        case '\\':
        case '/':
            text += escaped;
            return true;
        case 'b':
            text += '\b';
            return true;
        case 'f':
            text += '\f';
            return true;
        case 'n':
            text += '\n';
            return true;
        case 'r':
            text += '\r';
            return true;
        case 't':
            text += '\t';
            return true;
        case 'u': {
            std::uint32_t unit = 0;
            if (!ReadHexQuad(unit))
                return false;
            if (unit >= 0xD800 && unit < 0xDC00)
            {
                std::uint32_t low = 0;
                if (!TakeWord("\\u") || !ReadHexQuad(low) || low < 0xDC00 || low >= 0xE000)
                    return Fail("a surrogate pair is broken");
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            }
            else if (unit >= 0xDC00 && unit < 0xE000)
                return Fail("a surrogate pair is broken");
            AppendUtf8(text, unit);
            return true;
        }
        default:
            return Fail("an unknown escape");
        }
    }

    bool ReadString(std::string& text)
    {
        ++m_At;
        while (m_At < m_Text.size())
        {
            const char character = m_Text[m_At++];
            if (character == '"')
                return true;
            if (static_cast<unsigned char>(character) < 0x20)
                return Fail("a control character in a string");
            if (character != '\\')
                text += character;
            else if (!ReadEscape(text))
                return false;
        }
        return Fail("a string must end with \"");
    }

    std::string_view m_Text;
    std::size_t m_At = 0;
    std::string m_Error;
};
} // namespace

NotificationPayload NotificationPayload::MakeBoolean(bool value)
{
    NotificationPayload payload;
    payload.m_Kind = Kind::Boolean;
    payload.m_Boolean = value;
    return payload;
}

NotificationPayload NotificationPayload::MakeNumber(double value)
{
    NotificationPayload payload;
    payload.m_Kind = Kind::Number;
    payload.m_Number = value;
    return payload;
}

NotificationPayload NotificationPayload::MakeString(std::string value)
{
    NotificationPayload payload;
    payload.m_Kind = Kind::String;
    payload.m_String = std::move(value);
    return payload;
}

NotificationPayload NotificationPayload::MakeArray()
{
    NotificationPayload payload;
    payload.m_Kind = Kind::Array;
    return payload;
}

NotificationPayload NotificationPayload::MakeObject()
{
    NotificationPayload payload;
    payload.m_Kind = Kind::Object;
    return payload;
}

std::string NotificationPayload::Parse(std::string_view text, NotificationPayload& payload)
{
    NotificationPayload read;
    std::string error = PayloadReader(text).ReadDocument(read);
    if (error.empty())
        payload = std::move(read);
    return error;
}

const NotificationPayload* NotificationPayload::Find(std::string_view key) const
{
    for (const Member& member : m_Members)
    {
        if (member.first == key)
            return &member.second;
    }
    return nullptr;
}

void NotificationPayload::Set(std::string key, NotificationPayload value)
{
    for (Member& member : m_Members)
    {
        if (member.first == key)
        {
            member.second = std::move(value);
            return;
        }
    }
    m_Members.emplace_back(std::move(key), std::move(value));
}
