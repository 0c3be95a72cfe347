// What text layout asks of a font: its own pixel size and line metrics, the glyph record of a character at a size
// and style, the kerning of pairs and the factor on every advance, and a request that makes a text's characters
// available first. A dynamic font renders what it lacks into its texture (DynamicFontTexture); a font drawn from a
// prepared texture has one fixed table (StaticFontTable). Main thread only.
#pragma once

#include "Objects/CharacterInfo.h"
#include "Text/TextMarkup.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

class TextFont
{
public:
    // Offsets in pixels at the font's own size, sorted by left, then right character.
    using KerningPair = std::pair<std::pair<std::uint16_t, std::uint16_t>, float>;

    virtual ~TextFont() = default;

    // Only a dynamic font has sizes and styles other than its own.
    virtual bool IsDynamic() const = 0;
    virtual int GetFontSize() const = 0;
    virtual float GetAscent() const = 0;
    virtual float GetLineSpacing() const = 0;
    // True when every character is available.
    virtual bool RequestCharactersInTexture(std::u16string_view text, int size, int style,
                                            const std::vector<TextFormatChange>& formatChanges = {}) = 0;
    // Null when the character at that size and style (0 for the font's own) is not there.
    virtual const CharacterInfo* GetCharacterInfo(std::uint32_t ch, int size, int style) = 0;

    void SetKerning(std::vector<KerningPair> pairs, float advanceFactor);
    // 0 when the pair has no entry.
    float GetKerning(std::uint16_t left, std::uint16_t right) const;
    bool HasKerning() const { return !m_Kerning.empty(); }
    float GetAdvanceFactor() const { return m_AdvanceFactor; }

private:
    std::vector<KerningPair> m_Kerning;
    float m_AdvanceFactor = 1.0f;
};
