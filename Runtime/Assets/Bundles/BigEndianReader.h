// Reads words and terminated texts from bytes that it does not own. A read answers false when its item is cut off.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

class BigEndianReader
{
public:
    explicit BigEndianReader(std::span<const std::uint8_t> bytes) : m_Rest(bytes) {}

    [[nodiscard]] bool Read(std::uint32_t& word)
    {
        if (m_Rest.size() < sizeof(word))
            return false;
        word = 0;
        for (const std::uint8_t byte : m_Rest.first(sizeof(word)))
            word = word << 8 | byte;
        m_Rest = m_Rest.subspan(sizeof(word));
        return true;
    }

    [[nodiscard]] bool Read(std::string& text)
    {
        const auto terminator = std::ranges::find(m_Rest, 0);
        if (terminator == m_Rest.end())
            return false;
        text.assign(m_Rest.begin(), terminator);
        m_Rest = m_Rest.subspan(text.size() + 1);
        return true;
    }

private:
    std::span<const std::uint8_t> m_Rest;
};
