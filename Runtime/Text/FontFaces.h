// The faces a dynamic font renders its glyphs from, through FreeType. A font names its faces by family ("Arial",
// "IPAGothic"); the names resolve through the system font table to files, and a glyph that no named face has is
// looked for in the fallback list. The family names stay on our side as the keys of the faces: each face has one
// owner, the entry that also holds the bytes it reads, and it is closed before those bytes go. Main thread only.
#pragma once

#include "Core/Math/Rectf.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace FontStyle
{
inline constexpr int kNormal = 0;
inline constexpr int kBold = 1;
inline constexpr int kItalic = 2;
} // namespace FontStyle

// One glyph as rendered: rows of 8-bit coverage, top row first.
struct RenderedGlyph
{
    int width = 0;
    int rows = 0;
    int pitch = 0;
    std::vector<std::uint8_t> pixels;
    float advance = 0.0f;
    // Left, top (the baseline is at 0, y up), width and the negative height of the glyph's pixels. The font moves
    // the top down by its ascent, so that 0 is the top of the line.
    Rectf vert;
};

class FontFaces
{
public:
    FontFaces();
    ~FontFaces();
    FontFaces(const FontFaces&) = delete;
    FontFaces& operator=(const FontFaces&) = delete;

    // The bytes of a font file that the font carries, used before any named face. Faces open on the old bytes are
    // closed first. False when FreeType reads no face from them.
    bool SetFontData(std::vector<std::uint8_t> bytes);
    // The families to try, in order, after the font's own data; then the fallback list.
    void SetFontNames(std::vector<std::string> names);
    static void SetFallbackNames(std::vector<std::string> names);
    // Other fonts whose faces are searched after this font's families: the fallback fonts, before the fallback
    // list, and the last resort, after it. Asked for at each glyph, so a font that has gone is not searched. Only
    // the faces those fonts have opened count; their own fallbacks are not searched.
    using FacesProvider = std::function<std::vector<FontFaces*>()>;
    void SetFallbackFonts(FacesProvider fallbackFonts, FacesProvider lastResort);

    // Renders one character at a pixel size, trying each face in turn; false when none has it. A size that can
    // never give a glyph below maxSide pixels is refused before anything is rendered.
    bool RenderGlyph(char32_t ch, int size, int style, int maxSide, RenderedGlyph& glyph);

    // The pairs of the given characters that the font's own data kerns, with their offsets in pixels at a size,
    // sorted by left, then right character. Empty for data without a kerning table.
    using KerningPair = std::pair<std::pair<std::uint16_t, std::uint16_t>, float>;
    std::vector<KerningPair> GetKerningPairs(int size, std::u16string_view characters);

    // The ascent and line height, in pixels at a size, of the first face that opens; false when none does.
    bool GetLineMetrics(int size, float& ascent, float& lineHeight);

private:
    struct Face;
    Face* FindFace(std::string_view family);
    void AppendOpenedFaces(std::vector<Face*>& faces) const;
    static void AppendFacesOf(const FacesProvider& provider, const FontFaces* self, std::vector<Face*>& faces);

    std::unique_ptr<Face> m_OwnData;
    std::vector<std::string> m_FontNames;
    // Opened on first use, by lower-case family name; a null entry is a family with no file.
    std::map<std::string, std::unique_ptr<Face>> m_Named;
    FacesProvider m_FallbackFonts;
    FacesProvider m_LastResort;
};
