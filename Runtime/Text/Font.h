// The font asset: a font's stored settings, its glyph table (for a font drawn from a prepared texture), kerning
// pairs, the bytes of its font file, the family names to look for on the device and the fonts to fall back on. A
// dynamic font (convert case -2) renders its glyphs when text asks for them and stores no glyph table. Main thread.
#pragma once

#include "Objects/CharacterInfo.h"
#include "Objects/ClassRegistry.h"
#include "Objects/NamedObject.h"
#include "Objects/PPtr.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Material;
class Texture;

class Font final : public NamedObject
{
    DECLARE_OBJECT_CLASS(Font, NamedObject)

public:
    static constexpr int kDynamicConvertCase = -2;
    using KerningPair = std::pair<std::pair<std::uint16_t, std::uint16_t>, float>;

    explicit Font(MemoryLabel label) : Super(label) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool IsDynamic() const { return m_ConvertCase == kDynamicConvertCase; }
    int GetFontSize() const { return m_FontSize; }
    // Stored negatives are read as 0.
    int GetCharacterSpacing() const { return m_CharacterSpacing < 0 ? 0 : m_CharacterSpacing; }
    int GetCharacterPadding() const { return m_CharacterPadding < 0 ? 0 : m_CharacterPadding; }
    float GetAscent() const { return m_Ascent; }
    float GetLineSpacing() const { return m_LineSpacing; }
    const std::vector<char>& GetFontData() const { return m_FontData; }
    const std::vector<std::string>& GetFontNames() const { return m_FontNames; }
    const std::vector<PPtr<Font>>& GetFallbackFonts() const { return m_FallbackFonts; }
    const std::vector<CharacterInfo>& GetCharacterRects() const { return m_CharacterRects; }
    const std::vector<KerningPair>& GetKerningValues() const { return m_KerningValues; }

    // What the builder fills from a font file.
    void SetDynamicFontData(std::vector<char> data, int fontSize, float ascent, float lineSpacing,
                            std::vector<std::string> fontNames)
    {
        m_ConvertCase = kDynamicConvertCase;
        m_FontData = std::move(data);
        m_FontSize = fontSize;
        m_Ascent = ascent;
        m_LineSpacing = lineSpacing;
        m_FontNames = std::move(fontNames);
    }
    void SetCharacterRects(std::vector<CharacterInfo> rects) { m_CharacterRects = std::move(rects); }
    void SetConvertCase(int convertCase) { m_ConvertCase = convertCase; }
    void SetFallbackFonts(std::vector<PPtr<Font>> fonts) { m_FallbackFonts = std::move(fonts); }

protected:
    ~Font() override = default;

private:
    int m_AsciiStartOffset = 0;
    float m_Kerning = 1.0f;
    float m_LineSpacing = 0.1f;
    int m_CharacterSpacing = 1;
    int m_CharacterPadding = 0;
    int m_ConvertCase = 0;
    PPtr<Material> m_DefaultMaterial;
    std::vector<CharacterInfo> m_CharacterRects;
    PPtr<Texture> m_Texture;
    std::vector<KerningPair> m_KerningValues;
    float m_PixelScale = 0.1f;
    std::vector<char> m_FontData;
    int m_FontSize = 0;
    float m_Ascent = 0.0f;
    unsigned m_DefaultStyle = 0;
    std::vector<std::string> m_FontNames;
    std::vector<PPtr<Font>> m_FallbackFonts;
    int m_FontRenderingMode = 0;
};

// Lists the classes of the Text layer for the next RunClassRegistrations.
void RegisterTextClasses();
