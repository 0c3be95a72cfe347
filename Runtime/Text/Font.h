// The font asset: a font's stored settings, its glyph table (for a font drawn from a prepared texture), kerning
// pairs, the bytes of its font file, the family names to look for on the device and the fonts to fall back on. A
// dynamic font (convert case -2) renders its glyphs when text asks for them and stores no glyph table: once loaded it
// owns its faces and the packer of its glyph texture, whose pixels it writes into its Texture2D on the device, one
// rectangle at a time. A rebuild of that texture calls the managed font's rebuild callback. Main thread.
#pragma once

#include "Objects/CharacterInfo.h"
#include "Objects/ClassRegistry.h"
#include "Objects/NamedObject.h"
#include "Objects/PPtr.h"
#include "Text/TextMarkup.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class DynamicFontTexture;
class FontFaces;
class StaticFontTable;
class TextFont;
class Material;
class Texture;
class Texture2D;

class Font final : public NamedObject
{
    friend Font* GetDefaultFont();

    DECLARE_OBJECT_CLASS(Font, NamedObject)

public:
    static constexpr int kDynamicConvertCase = -2;
    using KerningPair = std::pair<std::pair<std::uint16_t, std::uint16_t>, float>;

    explicit Font(MemoryLabel label);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // A dynamic font opens its faces and starts an empty texture; one without names takes "Arial".
    void OnLoaded(LoadMode mode) override;

    // The faces of a dynamic font; null for another font or before the font is loaded.
    const FontFaces* GetFaces() const { return m_Faces.get(); }
    // The glyph packer of a dynamic font; null for another font or before the font is loaded.
    DynamicFontTexture* GetDynamicTexture() const { return m_Dynamic.get(); }
    // What text layout draws with: the packer, or the table of a font drawn from a prepared texture. Null before the
    // font is loaded.
    TextFont* GetTextFont() const;
    Material* GetDefaultMaterial() const;
    void SetDefaultMaterial(Material* material);
    Texture* GetTexture() const;
    void SetTexture(Texture* texture);
    // Puts the characters a text needs into the texture; true for a font that is not dynamic.
    bool RequestCharactersInTexture(std::u16string_view text, int size, int style,
                                    const std::vector<TextFormatChange>& formatChanges);
    // A dynamic font takes new families and starts its texture again, with no callback; other fonts log.
    void SetFontNames(std::vector<std::string> names);
    // A dynamic font can try any character from 32 up; another font has the characters of its table.
    bool HasCharacter(std::uint32_t ch);
    // The record of a character at a size and style (0 for the font's own), stamped as used; null when the texture
    // does not hold it. A font that is not dynamic has one size and style only.
    const CharacterInfo* GetCharacterInfo(std::uint32_t ch, int size, int style);
    // Every record: those rendered since the last rebuild for a dynamic font, the table for another.
    const std::vector<CharacterInfo>& GetCharacters() const;
    // Replaces the table and drops every cached text mesh, whose texture coordinates it may void.
    void SetCharacterInfos(std::vector<CharacterInfo> characters);
    float GetKerningFactor() const { return m_Kerning; }
    float GetPixelScale() const { return m_PixelScale; }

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
    // Sorted by left, then right character.
    void SetKerningValues(std::vector<KerningPair> pairs);

protected:
    ~Font() override;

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

    void LoadEmbeddedFontData();
    void ConvertLegacyPixelScale();
    void ResetCharacterTables();
    void UploadPixels(int x, int y, int width, int height, const std::uint8_t* pixels);
    void CallRebuildCallback();

    std::unique_ptr<FontFaces> m_Faces;
    std::unique_ptr<DynamicFontTexture> m_Dynamic;
    std::unique_ptr<StaticFontTable> m_Static;
};

// The built-in font "Arial.ttf", looked up once; null when the built-in resources lack it.
Font* GetDefaultFont();

// Lists the classes of the Text layer for the next RunClassRegistrations.
void RegisterTextClasses();
