#include "Text/FontFaces.h"

#include "Text/SystemFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
FT_Library Library()
{
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0)
            return static_cast<FT_Library>(nullptr);
        return made;
    }();
    return library;
}

std::vector<std::string>& FallbackNames()
{
    static std::vector<std::string> names = GetDefaultFallbackFontNames();
    return names;
}

std::string Lower(std::string_view name)
{
    std::string lower(name);
    for (char& c : lower)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// Glyph sizes in FreeType's 26.6 fixed point stay far from overflow below this.
constexpr int kLargestPixelSize = 16384;
} // namespace

struct FontFaces::Face
{
    // Declared before the face, so that the face goes first; the destructor closes it explicitly as well.
    std::vector<std::uint8_t> bytes;
    FT_Face face = nullptr;

    ~Face()
    {
        if (face)
            FT_Done_Face(face);
    }

    static std::unique_ptr<Face> Open(std::vector<std::uint8_t> data)
    {
        auto made = std::make_unique<Face>();
        made->bytes = std::move(data);
        if (!Library() || made->bytes.empty() ||
            FT_New_Memory_Face(Library(), made->bytes.data(), static_cast<FT_Long>(made->bytes.size()), 0,
                               &made->face) != 0)
        {
            made->face = nullptr;
            return nullptr;
        }
        return made;
    }
};

FontFaces::FontFaces() = default;
FontFaces::~FontFaces() = default;

bool FontFaces::SetFontData(std::vector<std::uint8_t> bytes)
{
    m_OwnData.reset();
    m_OwnData = Face::Open(std::move(bytes));
    return m_OwnData != nullptr;
}

void FontFaces::SetFontNames(std::vector<std::string> names)
{
    m_FontNames = std::move(names);
}

void FontFaces::SetFallbackNames(std::vector<std::string> names)
{
    FallbackNames() = std::move(names);
}

FontFaces::Face* FontFaces::FindFace(std::string_view family)
{
    const std::string key = Lower(family);
    auto found = m_Named.find(key);
    if (found != m_Named.end())
        return found->second.get();
    std::unique_ptr<Face> face;
    const std::string path = FindSystemFontFile(family);
    if (!path.empty())
    {
        std::ifstream file(path, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        face = Face::Open(std::move(bytes));
    }
    return m_Named.emplace(key, std::move(face)).first->second.get();
}

void FontFaces::SetFallbackFonts(FacesProvider fallbackFonts, FacesProvider lastResort)
{
    m_FallbackFonts = std::move(fallbackFonts);
    m_LastResort = std::move(lastResort);
}

void FontFaces::AppendOpenedFaces(std::vector<Face*>& faces) const
{
    if (m_OwnData)
        faces.push_back(m_OwnData.get());
    for (const auto& [name, face] : m_Named)
        faces.push_back(face.get());
}

void FontFaces::AppendFacesOf(const FacesProvider& provider, const FontFaces* self, std::vector<Face*>& faces)
{
    if (!provider)
        return;
    for (const FontFaces* other : provider())
    {
        if (other != nullptr && other != self)
            other->AppendOpenedFaces(faces);
    }
}

bool FontFaces::RenderGlyph(char32_t ch, int size, int style, int maxSide, RenderedGlyph& glyph)
{
    glyph = {};
    if (size <= 0 || size > kLargestPixelSize || maxSide <= 0)
        return false;

    // Each further group of faces is looked at only when none before it has the character.
    std::vector<Face*> faces;
    const auto anyHas = [&faces, ch] {
        return std::any_of(faces.begin(), faces.end(),
                           [ch](const Face* entry) { return entry && FT_Get_Char_Index(entry->face, ch) != 0; });
    };
    if (m_OwnData)
        faces.push_back(m_OwnData.get());
    for (const std::string& name : m_FontNames)
        faces.push_back(FindFace(name));
    if (!anyHas())
        AppendFacesOf(m_FallbackFonts, this, faces);
    if (!anyHas())
    {
        for (const std::string& name : FallbackNames())
            faces.push_back(FindFace(name));
    }
    if (!anyHas())
        AppendFacesOf(m_LastResort, this, faces);

    for (Face* entry : faces)
    {
        if (!entry)
            continue;
        FT_Face face = entry->face;
        const FT_UInt index = FT_Get_Char_Index(face, ch);
        if (index == 0 || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0 ||
            FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) != 0)
            continue;
        FT_GlyphSlot slot = face->glyph;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE)
        {
            if (style & FontStyle::kBold)
                FT_Outline_Embolden(&slot->outline, static_cast<FT_Pos>(size) * 2);
            if (style & FontStyle::kItalic)
            {
                const FT_Matrix shear = {0x10000, 0x3000, 0, 0x10000};
                FT_Outline_Transform(&slot->outline, &shear);
            }
            FT_BBox box;
            FT_Outline_Get_CBox(&slot->outline, &box);
            // Refused before rendering: a glyph this size can never be placed.
            if ((box.xMax - box.xMin) / 64 + 2 > maxSide || (box.yMax - box.yMin) / 64 + 2 > maxSide)
                return false;
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
            continue;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (static_cast<int>(bitmap.width) > maxSide || static_cast<int>(bitmap.rows) > maxSide)
            return false;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.rows = static_cast<int>(bitmap.rows);
        glyph.pitch = glyph.width;
        glyph.pixels.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.rows));
        for (int row = 0; row < glyph.rows; ++row)
        {
            const long offset = static_cast<long>(row) * bitmap.pitch;
            std::memcpy(glyph.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(glyph.width),
                        bitmap.buffer + offset, static_cast<std::size_t>(glyph.width));
        }
        glyph.advance = static_cast<float>(std::floor(static_cast<double>(slot->advance.x) / 64.0 + 0.5));
        glyph.vert = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top),
                      static_cast<float>(glyph.width), -static_cast<float>(glyph.rows)};
        return true;
    }
    return false;
}

std::vector<FontFaces::KerningPair> FontFaces::GetKerningPairs(int size, std::u16string_view characters)
{
    std::vector<KerningPair> pairs;
    if (!m_OwnData || !FT_HAS_KERNING(m_OwnData->face) || size <= 0 || size > kLargestPixelSize)
        return pairs;
    FT_Face face = m_OwnData->face;
    FT_Set_Transform(face, nullptr, nullptr);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0)
        return pairs;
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
    ascent = lineHeight = 0.0f;
    std::vector<Face*> faces;
    if (m_OwnData)
        faces.push_back(m_OwnData.get());
    for (const std::string& name : m_FontNames)
        faces.push_back(FindFace(name));
    for (Face* entry : faces)
    {
        if (!entry || entry->face->units_per_EM == 0)
            continue;
        const float scale = static_cast<float>(size) / static_cast<float>(entry->face->units_per_EM);
        ascent = static_cast<float>(entry->face->ascender) * scale;
        lineHeight = static_cast<float>(entry->face->height) * scale;
        return true;
    }
    return false;
}
