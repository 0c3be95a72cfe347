// The fonts a page asks for, over the device's fonts: a family list from the page's style (generic names are read as
// the device's sans-serif, serif and monospaced families), a pixel size, boldness, slant and the lines drawn with the
// text. Each font keeps the glyphs it rendered, so a page drawn again renders no glyph twice, while the pixels that the
// set's fonts keep stay within the set's bound; past it, a glyph keeps only its measures and is rendered again each
// time it is drawn. The fonts of a set share one cache of the device's faces, so that a family opens once however many
// lists name it, and a page of thousands of family lists holds no more faces than the device's families it names. A
// list keeps only its first families, and each distinct list is read once and shared by every font made with it, so
// that a list of thousands of names under many sizes costs what a short one does. The fonts of a set make at most
// kMaximumGlyphs glyphs between them, each rendered or looked for once; past that, a character has no glyph, the set
// says that it passed its bound, and every font asked of it is one spare font that it keeps to its end, since each
// font it makes measures a glyph and looks through its faces. The set owns every font it made until it is destroyed;
// dynamic fonts must be started. Main thread only.
#pragma once

#include "Text/FontFaces.h"
#include "WebView/PageCanvas.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct PageFontMetrics
{
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int xHeight = 0;
};

// The families a font looks under, in order: the page's own, then the device's fallbacks. Shared by the fonts of one
// family list.
using PageFamilies = std::shared_ptr<const std::vector<std::string>>;

// What the fonts of one set have made: their glyphs, and the pixels of those they keep, against the set's bounds.
struct PageGlyphBudget
{
    std::size_t bytes = 0;
    std::size_t maximumBytes = 0;
    int glyphs = 0;
    int maximumGlyphs = 0;
    bool passed = false;
};

class PageFont
{
public:
    // `budget` is shared by the fonts of a set and outlives them.
    PageFont(FontFaces& faces, PageFamilies families, int size, int style, bool underline, bool lineThrough,
             PageGlyphBudget& budget);
    ~PageFont();

    const PageFontMetrics& GetMetrics() const { return m_Metrics; }
    const std::vector<std::string>& GetFamilies() const { return *m_Families; }
    int MeasureText(std::string_view utf8);
    // Text whose top line box starts at `top`; the baseline lies `ascent` below it.
    void DrawText(PageCanvas& canvas, std::string_view utf8, int x, int top, PageColor color);

private:
    // A glyph whose pixels would pass the set's bound keeps only its measures, and is rendered again to be drawn.
    struct PageGlyph
    {
        RenderedGlyph glyph;
        bool hasPixels = false;
    };

    // Null when no face has the character. With `toDraw`, the glyph has its pixels until the next call.
    const RenderedGlyph* FindGlyph(char32_t ch, bool toDraw);

    FontFaces& m_Faces;
    PageFamilies m_Families;
    int m_Size;
    int m_Style;
    bool m_Underline;
    bool m_LineThrough;
    PageFontMetrics m_Metrics;
    std::map<char32_t, std::unique_ptr<PageGlyph>> m_Glyphs;
    RenderedGlyph m_Drawn;
    PageGlyphBudget& m_Budget;
    std::size_t m_KeptBytes = 0;
};

class PageFontSet
{
public:
    PageFontSet();
    ~PageFontSet();
    PageFontSet(const PageFontSet&) = delete;
    PageFontSet& operator=(const PageFontSet&) = delete;

    // `families` as a style writes them, separated by commas, quoted or not. Never null.
    PageFont* Create(std::string_view families, int size, bool bold, bool italic, bool underline, bool lineThrough);
    void Delete(PageFont* font);
    // The device's faces that the set's fonts opened.
    int CountOpenFaces() const;
    // The bytes of the glyph pixels that the set's fonts keep.
    std::size_t CountGlyphBytes() const { return m_Budget.bytes; }
    // The glyphs the set's fonts made, and whether one more was asked for past the bound.
    int CountGlyphs() const { return m_Budget.glyphs; }
    bool HasPassedGlyphBound() const { return m_Budget.passed; }

    // What a page uses when it names no family.
    static constexpr const char* kDefaultFamily = "sans-serif";
    // The families of a list that its fonts look under; those after them are dropped without a word.
    static constexpr std::size_t kMaximumFamilies = 16;
    // The part of a list, as a style writes it, that names its first families.
    static std::string_view FirstFamilies(std::string_view families);
    // The glyph pixels the fonts of a set keep for drawing again; past it, glyphs are rendered each time they are
    // drawn, so that a page of a thousand sizes of large letters holds no more than this.
    static constexpr std::size_t kMaximumGlyphBytes = 16 << 20;
    // The glyphs the fonts of a set make: each costs a search of the faces and a rendering, and a page of thousands of
    // different characters, or of many fonts, would otherwise make them by the ten thousand.
    static constexpr int kMaximumGlyphs = 512;

private:
    // Before the fonts, which draw with it, so that it goes after them.
    std::unique_ptr<FontFaces> m_Faces;
    // Each family list as the page wrote it, read once.
    std::map<std::string, PageFamilies, std::less<>> m_FamilyLists;
    PageGlyphBudget m_Budget;
    std::vector<std::unique_ptr<PageFont>> m_Fonts;
    // What the set gives for every font asked for once its fonts have passed their bound of glyphs.
    std::unique_ptr<PageFont> m_SpareFont;
};

// The code points of UTF-8 text; an ill-formed byte counts as one replacement character.
std::u32string DecodeUtf8(std::string_view text);
