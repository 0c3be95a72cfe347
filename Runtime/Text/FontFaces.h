// The face cache of a dynamic font and the search for the face that renders a character, through FreeType. Faces
// are kept by the family name and style they were asked for: the font's own file bytes under the family they name,
// then whatever the device's font map gives for a name and style, opened on first use. A character is looked for
// under each of the font's names, then under the names with " Bold" or " Italic" read as a style, then under the
// fallback families; a style the faces lack is tried in the plain style and made by stretching or slanting. The
// names stay on our side: each face has one owner, its cache entry, which also shares the bytes it reads, and is
// closed before those bytes go. Main thread only.
#pragma once

#include "Core/Math/Rectf.h"
#include "Text/SystemFonts.h"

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
    // The family given to a face of the font's own bytes that names none.
    static constexpr std::string_view kUnreadableFamily = "Unreadeable font name.";

    FontFaces();
    ~FontFaces();
    FontFaces(const FontFaces&) = delete;
    FontFaces& operator=(const FontFaces&) = delete;

    // The bytes of a font file that the font carries. Its first face is kept under its family and style, and a
    // styled one under the plain style too. Faces open on earlier bytes are closed first. False when FreeType reads
    // no face from them; else `family` is the face's family.
    bool SetFontData(std::vector<std::uint8_t> bytes, std::string* family = nullptr);
    // Puts a second face of the font's own bytes under another family, so that looking for that family finds them.
    void AlsoServeFontDataAs(const std::string& family);
    // The families to look under, in order; the faces already open stay.
    void SetFontNames(std::vector<std::string> names);
    // How glyphs are rasterised: 0 smooth and unhinted, 1 smooth and hinted, 2 monochrome, 3 the device's choice.
    void SetRenderingMode(int mode) { m_RenderingMode = mode; }
    // Fonts whose opened faces are looked at for a family and style after this font's own: the fallback fonts.
    // The last resort is the built-in font, searched with this font's names when nothing else has a character.
    // Asked at each glyph, so a font that has gone is not searched.
    using FacesProvider = std::function<std::vector<FontFaces*>()>;
    void SetFallbackFonts(FacesProvider fallbackFonts, FacesProvider lastResort);

    // Renders one character at a pixel size; false when no face has it or FreeType fails. A character with no
    // pixels (a space) gives true, no pixels and its advance. A size that can never give a glyph below maxSide
    // pixels is refused before anything is rendered.
    bool RenderGlyph(char32_t ch, int size, int style, int maxSide, RenderedGlyph& glyph);
    // The same under a list of families of the caller's own in place of the font's names, so that one cache of faces
    // serves many lists: a family opens once, whichever lists name it.
    bool RenderGlyph(const std::vector<std::string>& names, char32_t ch, int size, int style, int maxSide,
                     RenderedGlyph& glyph);

    // The pairs of the given characters that the font's own data kerns, with their offsets in pixels at a size,
    // sorted by left, then right character. Empty for data without a kerning table.
    using KerningPair = std::pair<std::pair<std::uint16_t, std::uint16_t>, float>;
    std::vector<KerningPair> GetKerningPairs(int size, std::u16string_view characters);

    // The ascent and line height, in pixels at a size, of the own data's face or else the first of the names that
    // opens; false when none does.
    bool GetLineMetrics(int size, float& ascent, float& lineHeight);
    bool GetLineMetrics(const std::vector<std::string>& names, int size, float& ascent, float& lineHeight);

    // Whether the cache has an entry for the key, and whether it holds an open face.
    bool HasCachedFace(const FontFaceKey& key, bool* opened = nullptr) const;
    // The faces the cache holds open.
    int CountOpenFaces() const;

private:
    struct Face;
    Face* FindFace(const FontFaceKey& key);
    Face* FindFaceWithCharacter(const FontFaceKey& key, char32_t ch);
    Face* FindFaceForCharacter(const std::vector<std::string>& names, unsigned style, char32_t ch);
    void ForgetFontData();

    // A null entry is a face that failed to open; it is not tried again.
    std::map<FontFaceKey, std::unique_ptr<Face>> m_FaceCache;
    std::vector<FontFaceKey> m_FontDataKeys;
    std::shared_ptr<const std::vector<std::uint8_t>> m_FontData;
    Face* m_FontDataFace = nullptr;
    std::vector<std::string> m_FontNames;
    int m_RenderingMode = 0;
    FacesProvider m_FallbackFonts;
    FacesProvider m_LastResort;
};
