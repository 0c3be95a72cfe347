// The glyphs of a font drawn from a prepared texture: one size and style, a table of 256 records for the codes
// 0..255 and a sorted lookup for the rest, both made from the font's list. Codes may be folded to upper or lower
// case and are offset by the font's first code. Main thread only.
#pragma once

#include "Text/TextFont.h"

#include <array>
#include <map>

class StaticFontTable final : public TextFont
{
public:
    static constexpr int kConvertToUpper = 1;
    static constexpr int kConvertToLower = 2;

    StaticFontTable(int fontSize, float ascent, float lineSpacing, int asciiStartOffset, int convertCase);

    // Later records replace earlier ones in the table of the first 256; in the lookup the first one stays.
    void SetCharacters(const std::vector<CharacterInfo>& characters);
    std::int32_t CharacterToIndex(std::uint32_t ch) const;

    bool IsDynamic() const override { return false; }
    int GetFontSize() const override { return m_FontSize; }
    float GetAscent() const override { return m_Ascent; }
    float GetLineSpacing() const override { return m_LineSpacing; }
    bool RequestCharactersInTexture(std::u16string_view, int, int, const std::vector<TextFormatChange>&) override
    {
        return true;
    }
    // A size or style other than the font's own is reported and taken as its own.
    const CharacterInfo* GetCharacterInfo(std::uint32_t ch, int size, int style) override;

private:
    int m_FontSize;
    float m_Ascent;
    float m_LineSpacing;
    int m_AsciiStartOffset;
    int m_ConvertCase;
    std::array<CharacterInfo, 256> m_Ascii{};
    std::map<std::uint32_t, CharacterInfo> m_Lookup;
};
