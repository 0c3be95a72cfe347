/*
 * Finds a FreeType face that has a character, opening it on demand, and renders the character to
 * 8-bit coverage. A request passes from RenderGlyph through FindFaceForCharacter and
 * FindFaceWithCharacter to FindFace, the one place that opens a file from the system font map. The
 * cache entries own the faces; other pointers to them, m_FontDataFace included, are borrowed and
 * die with the entry. Size and transform are stored in the FreeType face itself, and faces are
 * shared between calls and fonts, so rendering and kerning set both anew. Until the system font
 * map is built, only cached faces and the font's own data can be found.
 */
#include "Text/FontFaces.h"

#include "Text/DynamicFonts.h"

#include FT_BITMAP_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Glyph sizes in FreeType's 26.6 fixed point stay far from overflow below this.
constexpr int kLargestPixelSize = 16384;
// At 72 dots per inch one point is one pixel, so size 20 goes to FreeType as 20 * 64 = 1280 and
// gives a 20 pixel em.
constexpr int kDotsPerInch = 72;
constexpr int kGrayLevels = 256;

// Synthetic styles, in 16.16 fixed point: bold widens by a quarter, italic slants by a quarter.
constexpr FT_Fixed kUnit = 0x10000;
constexpr FT_Fixed kBoldWidth = 0x14000;
// Added to x in proportion to y: a point 20 pixels above the baseline moves 5 pixels to the right,
// one on the baseline stays.
constexpr FT_Fixed kItalicSlant = 0x4000;

// The leading space keeps a family whose whole name is "Bold" from being cut down to nothing.
constexpr std::string_view kBoldSuffix = " Bold";
constexpr std::string_view kItalicSuffix = " Italic";

// FreeType has italic as bit 1 and bold as bit 2, the reverse of FontStyle, so its flags must be
// translated before they serve in a cache key.
unsigned StyleOf(FT_Face face)
{
    unsigned style = 0;
    if (face->style_flags & FT_STYLE_FLAG_BOLD)
        style |= FontStyle::kBold;
    if (face->style_flags & FT_STYLE_FLAG_ITALIC)
        style |= FontStyle::kItalic;
    return style;
}

// " Bold" and then " Italic" in a family name, where present, become style bits.
FontFaceKey StyleFromName(std::string name, unsigned style)
{
    // "Arial Bold Italic" loses " Bold", then " Italic", and ends as {"Arial", 3}. Bits already in
    // `style` stay set, and a name with neither suffix comes back unchanged.
    if (const std::size_t at = name.find(kBoldSuffix); at != std::string::npos)
    {
        name.erase(at, kBoldSuffix.size());
        style |= FontStyle::kBold;
    }
    if (const std::size_t at = name.find(kItalicSuffix); at != std::string::npos)
    {
        name.erase(at, kItalicSuffix.size());
        style |= FontStyle::kItalic;
    }
    return {std::move(name), style};
}
} // namespace

// Owner of one FreeType face, not copyable because a copy would close it twice. The destructor's
// body runs before the members are destroyed, so a face opened from memory is closed while its
// bytes still exist.
struct FontFaces::Face
{
    // The bytes of a face opened from memory; shared by the faces of one font's data.
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    FT_Face face = nullptr;
    unsigned generation = 0;

    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face()
    {
        // A face of a library that has been shut down was closed with it.
        if (face != nullptr && generation == GetFreeTypeGeneration())
            FT_Done_Face(face);
    }

    // FreeType keeps reading the caller's buffer while a memory face is open, hence the share of
    // the bytes held here. Null or empty data gives null, as do bytes FreeType rejects.
    static std::unique_ptr<Face> FromMemory(std::shared_ptr<const std::vector<std::uint8_t>> data)
    {
        FT_Library library = GetFreeTypeLibrary();
        if (library == nullptr || data == nullptr || data->empty())
            return nullptr;
        auto made = std::make_unique<Face>();
        made->bytes = std::move(data);
        if (FT_New_Memory_Face(library, made->bytes->data(), static_cast<FT_Long>(made->bytes->size()), 0,
                               &made->face) != 0)
        {
            // Leaves the destructor nothing to close when `made` goes out of scope.
            made->face = nullptr;
            return nullptr;
        }
        made->generation = GetFreeTypeGeneration();
        return made;
    }

    static std::unique_ptr<Face> FromFile(const SystemFontLocation& location)
    {
        FT_Library library = GetFreeTypeLibrary();
        if (library == nullptr)
            return nullptr;
        auto made = std::make_unique<Face>();
        if (FT_New_Face(library, location.path.c_str(), location.faceIndex, &made->face) != 0)
        {
            made->face = nullptr;
            return nullptr;
        }
        made->generation = GetFreeTypeGeneration();
        return made;
    }

    bool HasCharacter(char32_t ch) const { return FT_Get_Char_Index(face, ch) != 0; }
};

FontFaces::FontFaces() = default;
FontFaces::~FontFaces() = default;

// Erases by key because the cache also holds system faces, which stay open. m_FontDataFace points
// into one of the erased entries, so it has to be cleared along with them.
void FontFaces::ForgetFontData()
{
    for (const FontFaceKey& key : m_FontDataKeys)
        m_FaceCache.erase(key);
    m_FontDataKeys.clear();
    m_FontDataFace = nullptr;
    m_FontData.reset();
}

bool FontFaces::SetFontData(std::vector<std::uint8_t> bytes, std::string* family)
{
    // The earlier data goes before the new bytes are tried, so a failure leaves the font with no
    // data of its own and `family` unwritten.
    ForgetFontData();
    auto data = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    std::unique_ptr<Face> face = Face::FromMemory(data);
    if (!face)
        return false;
    m_FontData = data;
    const std::string name =
        face->face->family_name != nullptr ? std::string(face->face->family_name) : std::string(kUnreadableFamily);
    const unsigned style = StyleOf(face->face);
    m_FontDataFace = face.get();
    // A system face already cached under this family and style is closed and replaced, so the
    // font's own bytes win.
    m_FaceCache[{name, style}] = std::move(face);
    m_FontDataKeys.push_back({name, style});
    // The font's bytes serve the plain style too.
    if (style != 0)
    {
        // A separate face, since a cache entry cannot share ownership. StyleOf still reports the
        // real style, so a bold file found under the plain key is not widened again.
        if (std::unique_ptr<Face> plain = Face::FromMemory(m_FontData))
        {
            m_FaceCache[{name, 0}] = std::move(plain);
            m_FontDataKeys.push_back({name, 0});
        }
    }
    if (family != nullptr)
        *family = name;
    return true;
}

void FontFaces::AlsoServeFontDataAs(const std::string& family)
{
    if (!m_FontDataFace)
        return;
    const FontFaceKey key{family, StyleOf(m_FontDataFace->face)};
    // The contains test comes first because operator[] would insert a null entry, which FindFace
    // reads as a failed open. A null entry already there is overwritten below.
    if (m_FaceCache.contains(key) && m_FaceCache[key] != nullptr)
        return;
    if (std::unique_ptr<Face> face = Face::FromMemory(m_FontData))
    {
        m_FaceCache[key] = std::move(face);
        // Without this, ForgetFontData would miss the alias and leave a face on the old bytes in
        // the cache.
        m_FontDataKeys.push_back(key);
    }
}

void FontFaces::SetFontNames(std::vector<std::string> names)
{
    m_FontNames = std::move(names);
}

void FontFaces::SetFallbackFonts(FacesProvider fallbackFonts, FacesProvider lastResort)
{
    m_FallbackFonts = std::move(fallbackFonts);
    m_LastResort = std::move(lastResort);
}

bool FontFaces::HasCachedFace(const FontFaceKey& key, bool* opened) const
{
    const auto found = m_FaceCache.find(key);
    if (opened != nullptr)
        *opened = found != m_FaceCache.end() && found->second != nullptr;
    return found != m_FaceCache.end();
}

int FontFaces::CountOpenFaces() const
{
    // Faces borrowed from fallback fonts are not in this cache and so are not counted.
    return static_cast<int>(std::count_if(m_FaceCache.begin(), m_FaceCache.end(),
                                          [](const auto& entry) { return entry.second != nullptr; }));
}

FontFaces::Face* FontFaces::FindFace(const FontFaceKey& key)
{
    // A null entry ends the search too, so a file that failed to open is not tried again for each
    // glyph.
    if (const auto cached = m_FaceCache.find(key); cached != m_FaceCache.end())
        return cached->second.get();
    // Only the faces the fallback fonts have opened count; their names and data are not searched.
    if (m_FallbackFonts)
    {
        for (FontFaces* fallback : m_FallbackFonts())
        {
            if (fallback == nullptr || fallback == this)
                continue;
            // The face stays in the other font's cache and is not stored here, as it has one
            // owner. A null entry there also ends the search.
            if (const auto held = fallback->m_FaceCache.find(key); held != fallback->m_FaceCache.end())
                return held->second.get();
        }
    }
    const SystemFontLocation* location = FindSystemFont(key);
    // An unknown key is not cached, so it can still be found once the system font map gains it.
    if (location == nullptr)
        return nullptr;
    // The entry is made before the file is opened, so a failure leaves null behind as its record.
    std::unique_ptr<Face>& entry = m_FaceCache[key];
    entry = Face::FromFile(*location);
    return entry.get();
}

FontFaces::Face* FontFaces::FindFaceWithCharacter(const FontFaceKey& key, char32_t ch)
{
    if (Face* face = FindFace(key); face != nullptr && face->HasCharacter(ch))
        return face;
    // Bold italic (3) falls back straight to plain (0), not to bold or italic alone; RenderGlyph
    // then makes both styles from the plain face.
    if (key.style == 0)
        return nullptr;
    Face* plain = FindFace({key.name, 0});
    return plain != nullptr && plain->HasCharacter(ch) ? plain : nullptr;
}

// Name order outranks style: a plain face of the first name is taken before a true bold of the
// second. The fallback families come last, and their names are not split into family and style.
FontFaces::Face* FontFaces::FindFaceForCharacter(const std::vector<std::string>& names, unsigned style, char32_t ch)
{
    for (const std::string& name : names)
    {
        if (Face* face = FindFaceWithCharacter({name, style}, ch))
            return face;
        if (Face* face = FindFaceWithCharacter(StyleFromName(name, style), ch))
            return face;
    }
    for (const std::string& name : GetFallbackFontNames())
    {
        if (Face* face = FindFaceWithCharacter({name, style}, ch))
            return face;
    }
    return nullptr;
}

bool FontFaces::RenderGlyph(char32_t ch, int size, int style, int maxSide, RenderedGlyph& glyph)
{
    return RenderGlyph(m_FontNames, ch, size, style, maxSide, glyph);
}

bool FontFaces::RenderGlyph(const std::vector<std::string>& names, char32_t ch, int size, int style, int maxSide,
                            RenderedGlyph& glyph)
{
    glyph = {};
    if (size <= 0 || size > kLargestPixelSize || maxSide <= 0)
        return false;

    // Other bits would form a key that no face is stored under; style 5, for example, becomes 1.
    const unsigned wanted = static_cast<unsigned>(style) & (FontStyle::kBold | FontStyle::kItalic);
    Face* found = FindFaceForCharacter(names, wanted, ch);
    if (found == nullptr && m_LastResort)
    {
        // The built-in font's faces, and those of its fallback fonts, under this font's names.
        for (FontFaces* builtin : m_LastResort())
        {
            // This search does not consult the other font's own last resort, so two fonts cannot
            // send each other round in circles.
            if (builtin != nullptr && builtin != this)
                found = builtin->FindFaceForCharacter(names, wanted, ch);
            if (found != nullptr)
                break;
        }
    }
    if (found == nullptr)
        return false;
    FT_Face face = found->face;

    // A face that has the asked style already is never stretched or slanted.
    const unsigned has = StyleOf(face);
    FT_Matrix transform = {kUnit, 0, 0, kUnit};
    if ((wanted & FontStyle::kBold) && !(has & FontStyle::kBold))
        transform.xx = kBoldWidth;
    if ((wanted & FontStyle::kItalic) && !(has & FontStyle::kItalic))
        transform.xy = kItalicSlant;
    // FreeType keeps the transform on the face, so the identity is set as well; otherwise a plain
    // glyph would inherit the slant or stretch of an earlier request.
    FT_Set_Transform(face, &transform, nullptr);
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(static_cast<float>(size) * 64.0f), kDotsPerInch,
                         kDotsPerInch) != 0)
        return false;
    const FT_UInt index = FT_Get_Char_Index(face, ch);
    if (index == 0)
        return false;
    const FT_Int32 flags = GetLoadFlagsForRenderingMode(m_RenderingMode);
    if (FT_Load_Glyph(face, index, flags) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE)
    {
        FT_BBox box;
        // The box is in 1/64 pixel. A width of 640 gives 10 + 2 = 12, the 2 allowing for partly
        // covered pixels at both edges, so a maxSide of 11 refuses it and 12 lets it pass.
        FT_Outline_Get_CBox(&slot->outline, &box);
        // Refused before rendering: a glyph this size can never be placed.
        if ((box.xMax - box.xMin) / 64 + 2 > maxSide || (box.yMax - box.yMin) / 64 + 2 > maxSide)
            return false;
    }
    // Bits 16 to 19 of the load flags hold the target render mode, so the glyph is rasterised in
    // the mode it was loaded for. A glyph loaded as a bitmap needs no rendering.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, static_cast<FT_Render_Mode>((flags >> 16) & 15)) != 0)
        return false;

    const FT_Bitmap* bitmap = &slot->bitmap;
    if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY)
    {
        // Conversion gives one byte per pixel, with rows padded to a multiple of 4 bytes.
        FT_Bitmap& converted = GetConversionBitmap();
        if (FT_Bitmap_Convert(GetFreeTypeLibrary(), bitmap, &converted, 4) != 0)
            return false;
        // A monochrome glyph has 2 levels, so its scale is 255 and pixel 1 becomes 255. The test
        // for more than one level keeps the divisor above zero.
        if (converted.num_grays != kGrayLevels && converted.num_grays > 1)
        {
            // The levels of each row's pixels; the bytes that pad a row are not the bitmap's and are left alone.
            const float scale = 1.0f / static_cast<float>(converted.num_grays - 1) * 255.0f;
            const int levels = converted.num_grays - 1;
            for (unsigned row = 0; row < converted.rows; ++row)
            {
                unsigned char* pixels = converted.buffer + static_cast<std::ptrdiff_t>(row) * std::abs(converted.pitch);
                for (unsigned column = 0; column < converted.width; ++column)
                {
                    const int level = std::min(static_cast<int>(pixels[column]), levels);
                    pixels[column] = static_cast<unsigned char>(static_cast<float>(level) * scale);
                }
            }
        }
        bitmap = &converted;
    }
    // The exact test on the final pixels, which also covers embedded bitmaps that skipped the
    // outline test. A side equal to maxSide passes.
    if (static_cast<int>(bitmap->width) > maxSide || static_cast<int>(bitmap->rows) > maxSide)
        return false;

    glyph.width = static_cast<int>(bitmap->width);
    glyph.rows = static_cast<int>(bitmap->rows);
    glyph.pitch = glyph.width;
    glyph.pixels.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.rows));
    // Packs the rows: 5 pixels stored in a row of 8 bytes are copied as 5, which is why the
    // glyph's pitch equals its width. The slot's bitmap must be copied now, as the next load on
    // this face overwrites it.
    for (int row = 0; row < glyph.rows; ++row)
    {
        const long offset = static_cast<long>(row) * bitmap->pitch;
        std::memcpy(glyph.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(glyph.width),
                    bitmap->buffer + offset, static_cast<std::size_t>(glyph.width));
    }
    // Rounds to the nearest whole pixel, halves upwards: 650 / 64 = 10.16 gives 10, and 672 / 64 =
    // 10.5 gives 11.
    glyph.advance = static_cast<float>(std::floor(static_cast<double>(slot->advance.x) / 64.0 + 0.5));
    // A glyph with 12 rows and its top at 10 gets a height of -12 and so reaches down to -2, below
    // the baseline.
    glyph.vert = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top),
                  static_cast<float>(glyph.width), -static_cast<float>(glyph.rows)};
    return true;
}

std::vector<FontFaces::KerningPair> FontFaces::GetKerningPairs(int size, std::u16string_view characters)
{
    std::vector<KerningPair> pairs;
    if (!m_FontDataFace || !FT_HAS_KERNING(m_FontDataFace->face) || size <= 0 || size > kLargestPixelSize)
        return pairs;
    FT_Face face = m_FontDataFace->face;
    // Rendering may have left another size and a slant on this face. Kerning is scaled by the
    // current size, so that has to be set before any pair is read.
    FT_Set_Transform(face, nullptr, nullptr);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0)
        return pairs;
    // Sorting and removing duplicates orders the result and keeps pairs unique: "AVA" becomes
    // "AV", from which AA, AV, VA and VV are tried.
    std::u16string sorted(characters);
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (const char16_t left : sorted)
    {
        const FT_UInt leftGlyph = FT_Get_Char_Index(face, left);
        if (leftGlyph == 0)
            continue;
        for (const char16_t right : sorted)
        {
            // Unfitted kerning is scaled but not rounded to whole pixels, so -96 comes out as
            // -1.5. Pairs with zero kerning are left out; a missing pair means no offset.
            FT_Vector kerning{};
            const FT_UInt rightGlyph = FT_Get_Char_Index(face, right);
            if (rightGlyph == 0 || FT_Get_Kerning(face, leftGlyph, rightGlyph, FT_KERNING_UNFITTED, &kerning) != 0 ||
                kerning.x == 0)
                continue;
            pairs.push_back({{left, right}, static_cast<float>(kerning.x) / 64.0f});
        }
    }
    return pairs;
}

bool FontFaces::GetLineMetrics(int size, float& ascent, float& lineHeight)
{
    return GetLineMetrics(m_FontNames, size, ascent, lineHeight);
}

bool FontFaces::GetLineMetrics(const std::vector<std::string>& names, int size, float& ascent, float& lineHeight)
{
    // The outputs are zeroed first, so a false result leaves both at 0.
    ascent = lineHeight = 0.0f;
    std::vector<Face*> faces;
    if (m_FontDataFace)
        faces.push_back(m_FontDataFace);
    for (const std::string& name : names)
        faces.push_back(FindFace({name, 0}));
    for (Face* entry : faces)
    {
        // A face without an em size, such as a bitmap-only one, would divide by zero below; the
        // next candidate is tried instead.
        if (!entry || entry->face->units_per_EM == 0)
            continue;
        // Works from design units and leaves the face's current size alone: an ascender of 1800 on
        // a 2000 unit em at size 20 gives 18.
        const float scale = static_cast<float>(size) / static_cast<float>(entry->face->units_per_EM);
        ascent = static_cast<float>(entry->face->ascender) * scale;
        lineHeight = static_cast<float>(entry->face->height) * scale;
        return true;
    }
    return false;
}
