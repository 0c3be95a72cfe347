/*
 * Turns a style's family list into device family names, and measures and draws UTF-8 text with the
 * glyphs rendered from them. The fonts of a set share its open faces and one glyph budget, while
 * each keeps its own cache of glyphs. Measuring and drawing go through the same decoding and glyph
 * lookup, so they agree on the advances. Once the budget's glyph count is passed, characters not
 * yet cached are left out and the set hands out one spare font instead of making more.
 */
#include "WebView/PageFonts.h"

#include "Text/FontFaces.h"
#include "Text/SystemFonts.h"

#include <algorithm>
#include <cmath>

namespace
{
// The device's families that the generic names of styles stand for.
constexpr std::string_view kSansSerifFamily = "Arial";
constexpr std::string_view kSerifFamily = "Times New Roman";
constexpr std::string_view kMonospaceFamily = "Courier New";
// The system's own sans-serif family, for a device folder without the bundled fonts.
constexpr std::string_view kLastResortFamily = "DejaVu Sans";
constexpr int kMaximumGlyphSide = 1024;

// Quotes go as blanks do, so a quoted family name compares equal to the same name unquoted.
std::string Trim(std::string_view text)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\''; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

std::string ToLower(std::string text)
{
    // Only ASCII letters change; the bytes of a UTF-8 name stay as they are.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return text;
}

// The first families of a list, each once, then the device's own.
std::vector<std::string> FamilyNames(std::string_view list)
{
    const std::string_view families = PageFontSet::FirstFamilies(list);
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= families.size())
    {
        const std::size_t comma = std::min(families.find(',', start), families.size());
        std::string name = Trim(families.substr(start, comma - start));
        const std::string generic = ToLower(name);
        if (generic == "sans-serif" || generic == "system-ui")
            name = kSansSerifFamily;
        else if (generic == "serif")
            name = kSerifFamily;
        else if (generic == "monospace")
            name = kMonospaceFamily;
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
        // After the last name this lies one past the list's end, which stops the loop. An empty
        // list still gets one turn, whose empty name is dropped.
        start = comma + 1;
    }
    // A page's own choice may be missing on the device; the device's own faces then draw.
    if (std::find(names.begin(), names.end(), kSansSerifFamily) == names.end())
        names.emplace_back(kSansSerifFamily);
    for (const std::string& fallback : GetFallbackFontNames())
        if (std::find(names.begin(), names.end(), fallback) == names.end())
            names.push_back(fallback);
    names.emplace_back(kLastResortFamily);
    return names;
}
} // namespace

std::u32string DecodeUtf8(std::string_view text)
{
    std::u32string result;
    result.reserve(text.size());
    std::size_t index = 0;
    while (index < text.size())
    {
        const auto lead = static_cast<unsigned char>(text[index]);
        int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        char32_t value = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool wellFormed = length > 0 && index + length <= text.size();
        for (int part = 1; wellFormed && part < length; ++part)
        {
            const auto next = static_cast<unsigned char>(text[index + part]);
            wellFormed = (next >> 6) == 2;
            value = (value << 6) | (next & 0x3F);
        }
        // Surrogates and values past the last code point are refused as broken sequences are. Only
        // one byte is skipped, so that good text after a broken lead survives: E2 82 41 gives two
        // replacement characters, then 'A'.
        if (!wellFormed || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        {
            result.push_back(U'\uFFFD');
            ++index;
            continue;
        }
        result.push_back(value);
        index += length;
    }
    return result;
}

PageFont::PageFont(FontFaces& faces, PageFamilies families, int size, int style, bool underline, bool lineThrough,
                   PageGlyphBudget& budget)
    : m_Faces(faces), m_Families(std::move(families)), m_Size(std::max(1, size)), m_Style(style),
      m_Underline(underline), m_LineThrough(lineThrough), m_Budget(budget)
{
    float ascent = 0.0f;
    float lineHeight = 0.0f;
    if (!m_Faces.GetLineMetrics(*m_Families, m_Size, ascent, lineHeight))
    {
        // At size 16 this gives an ascent of 13, a height of 19 and so a descent of 6.
        ascent = static_cast<float>(m_Size) * 0.8f;
        lineHeight = static_cast<float>(m_Size) * 1.2f;
    }
    m_Metrics.ascent = static_cast<int>(std::lround(ascent));
    // The height is never below the ascent, which keeps the descent from being negative.
    m_Metrics.height = std::max(m_Metrics.ascent, static_cast<int>(std::lround(lineHeight)));
    m_Metrics.descent = m_Metrics.height - m_Metrics.ascent;
    // This lookup counts against the shared budget, so that making a font can itself pass it;
    // PageFontSet::Create checks for that afterwards.
    const RenderedGlyph* x = FindGlyph(U'x', false);
    m_Metrics.xHeight = x != nullptr && x->rows > 0 ? static_cast<int>(x->vert.y) : m_Size / 2;
}

PageFont::~PageFont()
{
    // Only the bytes are given back. The glyph count stays, so it bounds all glyphs rendered under
    // this budget, not just those of living fonts.
    m_Budget.bytes -= m_KeptBytes;
}

// Looks a character up in the cache and renders it on a miss. A caller that only measures may get
// a glyph without pixels. A glyph to draw may come back in m_Drawn, which the next such lookup
// overwrites, so it must be used before then.
const RenderedGlyph* PageFont::FindGlyph(char32_t ch, bool toDraw)
{
    const auto render = [this, ch](RenderedGlyph& glyph) {
        return m_Faces.RenderGlyph(*m_Families, ch, m_Size, m_Style, kMaximumGlyphSide, glyph);
    };
    auto found = m_Glyphs.find(ch);
    if (found == m_Glyphs.end())
    {
        if (m_Budget.glyphs >= m_Budget.maximumGlyphs)
        {
            m_Budget.passed = true;
            return nullptr;
        }
        ++m_Budget.glyphs;
        auto made = std::make_unique<PageGlyph>();
        // A failed rendering is cached as null, so that the character is not tried again.
        if (!render(made->glyph))
            made.reset();
        else if (const std::size_t bytes = made->glyph.pixels.size();
                 bytes <= m_Budget.maximumBytes && m_Budget.bytes <= m_Budget.maximumBytes - bytes)
        {
            made->hasPixels = true;
            m_Budget.bytes += bytes;
            m_KeptBytes += bytes;
        }
        else
        {
            // Keeps the pixels just rendered for this draw, which would otherwise render the glyph
            // a second time.
            if (toDraw)
                m_Drawn = made->glyph;
            // The swap frees the memory, which clear() need not do; the metrics stay cached for
            // measuring.
            std::vector<std::uint8_t>().swap(made->glyph.pixels);
        }
        found = m_Glyphs.emplace(ch, std::move(made)).first;
        if (found->second && !found->second->hasPixels && toDraw)
            return &m_Drawn;
    }
    PageGlyph* kept = found->second.get();
    if (kept == nullptr)
        return nullptr;
    if (kept->hasPixels || !toDraw)
        return &kept->glyph;
    // The glyph's pixels did not fit the budget, so each draw renders them anew.
    return render(m_Drawn) ? &m_Drawn : nullptr;
}

int PageFont::MeasureText(std::string_view utf8)
{
    float width = 0.0f;
    for (const char32_t ch : DecodeUtf8(utf8))
        if (const RenderedGlyph* glyph = FindGlyph(ch, false))
            width += glyph->advance;
    // Rounded up once for the whole text: three advances of 5.4 take 17 pixels, not 18.
    return static_cast<int>(std::ceil(width));
}

void PageFont::DrawText(PageCanvas& canvas, std::string_view utf8, int x, int top, PageColor color)
{
    const int baseline = top + m_Metrics.ascent;
    // The pen stays fractional and only each glyph's place is rounded, so rounding errors do not
    // add up along the line.
    float pen = static_cast<float>(x);
    for (const char32_t ch : DecodeUtf8(utf8))
    {
        const RenderedGlyph* glyph = FindGlyph(ch, true);
        if (glyph == nullptr)
            continue;
        if (glyph->width > 0 && glyph->rows > 0)
            canvas.DrawCoverage(static_cast<int>(std::lround(pen + glyph->vert.x)),
                                baseline - static_cast<int>(glyph->vert.y), glyph->pixels.data(), glyph->width,
                                glyph->rows, glyph->pitch, color);
        pen += glyph->advance;
    }
    const int width = static_cast<int>(std::ceil(pen)) - x;
    const int thickness = std::max(1, m_Size / 14);
    if (m_Underline)
        canvas.FillRect({x, baseline + std::max(1, m_Metrics.descent / 3), width, thickness}, color);
    if (m_LineThrough)
        canvas.FillRect({x, baseline - m_Metrics.xHeight / 2, width, thickness}, color);
}

std::string_view PageFontSet::FirstFamilies(std::string_view families)
{
    std::size_t end = 0;
    for (std::size_t kept = 0; kept < kMaximumFamilies; ++kept)
    {
        end = families.find(',', kept == 0 ? 0 : end + 1);
        if (end == std::string_view::npos)
            return families;
    }
    // Cuts before the comma that follows the last family allowed: were two allowed, "a,b,c" would
    // give "a,b". The result views the caller's text.
    return families.substr(0, end);
}

PageFontSet::PageFontSet() : m_Faces(std::make_unique<FontFaces>())
{
    m_Budget.maximumBytes = kMaximumGlyphBytes;
    m_Budget.maximumGlyphs = kMaximumGlyphs;
    m_Faces->SetRenderingMode(1);
}

PageFontSet::~PageFontSet() = default;

PageFont* PageFontSet::Create(std::string_view families, int size, bool bold, bool italic, bool underline,
                              bool lineThrough)
{
    const int style = (bold ? FontStyle::kBold : 0) | (italic ? FontStyle::kItalic : 0);
    // Past the budget every request gets the same spare font, whatever its size or style, so the
    // number of fonts stops growing.
    if (m_Budget.passed && m_SpareFont != nullptr)
        return m_SpareFont.get();
    // Names are worked out once for each distinct list, and its fonts share them.
    auto list = m_FamilyLists.find(families);
    if (list == m_FamilyLists.end())
        list =
            m_FamilyLists
                .emplace(std::string(families), std::make_shared<const std::vector<std::string>>(FamilyNames(families)))
                .first;
    auto font = std::make_unique<PageFont>(*m_Faces, list->second, size, style, underline, lineThrough, m_Budget);
    if (m_Budget.passed)
    {
        m_SpareFont = std::move(font);
        return m_SpareFont.get();
    }
    m_Fonts.push_back(std::move(font));
    return m_Fonts.back().get();
}

int PageFontSet::CountOpenFaces() const
{
    return m_Faces->CountOpenFaces();
}

void PageFontSet::Delete(PageFont* font)
{
    // The spare font is not in this list, so deleting it does nothing; other callers may hold the
    // same pointer.
    std::erase_if(m_Fonts, [font](const std::unique_ptr<PageFont>& owned) { return owned.get() == font; });
}
