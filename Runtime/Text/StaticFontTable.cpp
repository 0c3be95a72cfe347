/*
 * Answers glyph queries from fixed records. GetCharacterInfo turns a code into an index with
 * CharacterToIndex, then reads the array or the map that SetCharacters filled. Returned pointers
 * lead into those containers, so they must not be kept across another SetCharacters.
 */
#include "Text/StaticFontTable.h"

#include "Core/Log/Log.h"

namespace
{
constexpr std::uint32_t kEmptyIndex = ~0u;
}

StaticFontTable::StaticFontTable(int fontSize, float ascent, float lineSpacing, int asciiStartOffset, int convertCase)
    : m_FontSize(fontSize), m_Ascent(ascent), m_LineSpacing(lineSpacing), m_AsciiStartOffset(asciiStartOffset),
      m_ConvertCase(convertCase)
{
    SetCharacters({});
}

void StaticFontTable::SetCharacters(const std::vector<CharacterInfo>& characters)
{
    CharacterInfo empty;
    empty.index = kEmptyIndex;
    m_Ascii.fill(empty);
    m_Lookup.clear();
    for (const CharacterInfo& info : characters)
    {
        if (info.index <= 255)
            m_Ascii[info.index] = info;
        else
            m_Lookup.try_emplace(info.index, info);
    }
}

// Folding looks at the low byte only, and the folded code keeps its low byte alone, as a signed byte.
std::int32_t StaticFontTable::CharacterToIndex(std::uint32_t ch) const
{
    std::int64_t code = ch;
    if (m_ConvertCase == kConvertToLower || m_ConvertCase == kConvertToUpper)
    {
        const auto low = static_cast<std::uint8_t>(ch & 0xFF);
        // The unsigned byte wraps below 'A', so one comparison tests both ends: '@' gives 255 and
        // fails, 'A' gives 0 and becomes 'a'.
        if (m_ConvertCase == kConvertToLower && static_cast<std::uint8_t>(low - 'A') < 26)
            ch |= 0x20;
        if (m_ConvertCase == kConvertToUpper && static_cast<std::uint8_t>(low - 'a') < 26)
            ch &= ~0x20u;
        code = static_cast<std::int8_t>(static_cast<std::uint8_t>(ch & 0xFF));
    }
    // With an offset of 32, 'A' (65) becomes 33.
    return static_cast<std::int32_t>(code - m_AsciiStartOffset);
}

const CharacterInfo* StaticFontTable::GetCharacterInfo(std::uint32_t ch, int size, int style)
{
    // Zero stands for the font's own size.
    if (size == m_FontSize)
        size = 0;
    if (size != 0 || style != 0)
        LogError("Font size and style overrides are only supported for dynamic fonts.");
    // A negative index wraps to a huge value, so it cannot reach the array.
    const auto index = static_cast<std::uint32_t>(CharacterToIndex(ch));
    if (index <= 255 && m_Ascii[index].width != 0.0f)
        return &m_Ascii[index];
    const auto found = m_Lookup.find(index);
    return found != m_Lookup.end() ? &found->second : nullptr;
}
