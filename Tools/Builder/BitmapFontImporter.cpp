/*
 * Renders the chosen characters of a font into one page of pixels and builds the material and
 * component nodes that go with it. Glyphs are rendered and placed in a first pass, and copied in a
 * second, because the page height is known only after the last one is placed and the bottom-first
 * row numbers depend on it. Sizes and offsets stay fractional until they are written to the
 * records, where each is rounded to a whole pixel.
 */
#include "Tools/Builder/BitmapFontImporter.h"

#include "Text/FontFaces.h"
#include "Tools/Builder/FontPackageFiles.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace
{
constexpr int kLargestSize = 256;
// The width is fixed; only the height grows with the number of glyphs.
constexpr int kPageWidth = 256;
constexpr int kLargestPage = 4096;
// Clear pixels around each glyph, so that filtering never reaches a neighbour.
constexpr int kPadding = 1;
constexpr std::string_view kDefaultShader = "Shaders/Widgets/Unlit";

// Gives the characters to render, each once, in order of first appearance. Without a node these
// are the 95 ASCII characters from space to tilde.
std::u16string ReadCharacters(const SourceNode& node)
{
    std::u16string characters;
    if (!node.IsPresent())
    {
        for (char16_t c = 32; c < 127; ++c)
            characters.push_back(c);
        return characters;
    }
    const std::string text = node.GetText();
    for (std::size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Decodes UTF-8: the mask keeps the lead byte's payload bits, and each following byte adds
        // six more. For the bytes C3 A9, C3 & 1F is 3, and (3 << 6) | 29 gives E9.
        char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += static_cast<std::size_t>(length);
        if (code > 0xFFFF)
            node.Fail("a bitmap font holds characters of one UTF-16 unit only");
        // Control codes such as line breaks are dropped, so a text may span several lines.
        if (code >= 32 && characters.find(static_cast<char16_t>(code)) == std::u16string::npos)
            characters.push_back(static_cast<char16_t>(code));
    }
    if (characters.empty())
        node.Fail("expected at least one printable character");
    return characters;
}

// A rendered glyph with its position on the page, in pixels from the top left corner.
struct Placed
{
    char16_t code;
    RenderedGlyph glyph;
    int x = 0;
    int y = 0;
};
} // namespace

BitmapFontSources RenderBitmapFont(const SourceNode& description, const std::string& name)
{
    description.AllowOnly({"family", "size", "characters", "shader", "fallback"});
    const SourceNode family = description["family"];
    const std::string path = FindFontPackageFile(family.GetText());
    if (path.empty())
        family.Fail("no font file of the font packages has the family \"" + family.GetText() + '"');
    const int size = description["size"].As<int>("a pixel size");
    if (size < 1 || size > kLargestSize)
        description["size"].Fail("expected a pixel size from 1 to " + std::to_string(kLargestSize));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    FontFaces faces;
    if (!faces.SetFontData(std::move(bytes)))
        family.Fail("FreeType reads no face from " + path);
    float ascent = 0.0f;
    float lineHeight = 0.0f;
    faces.GetLineMetrics(size, ascent, lineHeight);
    const std::u16string characters = ReadCharacters(description["characters"]);

    // Rows of glyphs, left to right, top to bottom.
    std::vector<Placed> placed;
    int penX = kPadding;
    int penY = kPadding;
    int rowHeight = 0;
    for (const char16_t code : characters)
    {
        Placed entry{code, {}};
        // A character that can't be rendered is left out of both the page and the records. The
        // limit of 254 is the widest glyph that a row can hold with a clear pixel on each side.
        if (!faces.RenderGlyph(code, size, FontStyle::kNormal, kPageWidth - 2 * kPadding, entry.glyph))
            continue;
        // At penX 240 a glyph 15 wide still fits, as 240 + 15 + 1 = 256; one 16 wide starts a new
        // row below the tallest glyph of this one.
        if (penX + entry.glyph.width + kPadding > kPageWidth)
        {
            penX = kPadding;
            penY += rowHeight + kPadding;
            rowHeight = 0;
        }
        entry.x = penX;
        entry.y = penY;
        penX += entry.glyph.width + kPadding;
        rowHeight = std::max(rowHeight, entry.glyph.rows);
        // Comes last because the move empties the entry, whose glyph the lines above still read.
        placed.push_back(std::move(entry));
    }
    // Doubles from 16 until the last row and its padding fit: a need of 64 gives 64, and 65 gives
    // 128.
    int pageHeight = 16;
    while (pageHeight < penY + rowHeight + kPadding)
        pageHeight *= 2;
    if (pageHeight > kLargestPage)
        description["characters"].Fail("the glyphs do not fit a page of " + std::to_string(kPageWidth) + " x " +
                                       std::to_string(kLargestPage));

    BitmapFontSources sources;
    BitmapFontPage& page = sources.page;
    page.width = kPageWidth;
    page.height = pageHeight;
    page.pixels.assign(static_cast<std::size_t>(kPageWidth) * pageHeight * 4, 0);
    // All pixels are white and only alpha carries the glyph's shape, so filtering at an edge fades
    // the glyph without darkening it.
    for (std::size_t i = 0; i < page.pixels.size(); i += 4)
        std::fill_n(page.pixels.begin() + static_cast<std::ptrdiff_t>(i), 3, 255);
    const std::vector<FontFaces::KerningPair> kerning = faces.GetKerningPairs(size, characters);
    YAML::Node glyphs(YAML::NodeType::Sequence);
    for (const Placed& entry : placed)
    {
        const RenderedGlyph& glyph = entry.glyph;
        for (int row = 0; row < glyph.rows; ++row)
        {
            // Rows are stored bottom first, while entry.y and the record's y count from the top:
            // on a page 128 high, row 3 of a glyph at y 22 goes to row 102.
            const int textureRow = pageHeight - 1 - (entry.y + row);
            for (int column = 0; column < glyph.width; ++column)
            {
                const std::size_t to = (static_cast<std::size_t>(textureRow) * kPageWidth + entry.x + column) * 4;
                // The glyph's rows are pitch bytes apart, which need not equal its width.
                page.pixels[to + 3] = glyph.pixels[static_cast<std::size_t>(row) * glyph.pitch + column];
            }
        }
        YAML::Node record;
        record["index"] = static_cast<int>(entry.code);
        record["x"] = entry.x;
        record["y"] = entry.y;
        record["width"] = glyph.width;
        record["height"] = glyph.rows;
        record["offsetX"] = static_cast<int>(std::lround(glyph.vert.x));
        // Measured down from the top of the line: an ascent of 18.2 and a vert.y of 14 give 4.
        // Subtracting before rounding avoids adding up two rounding errors.
        record["offsetY"] = static_cast<int>(std::lround(ascent - glyph.vert.y));
        record["advance"] = static_cast<int>(std::lround(glyph.advance));
        YAML::Node pairs(YAML::NodeType::Sequence);
        // Kerning is stored with the second character of a pair, as a flat list of first character
        // and amount. A pair A, V with offset -1.6 puts 65, -2 in V's record; an offset that
        // rounds to 0 is dropped.
        for (const auto& [codes, offset] : kerning)
        {
            const int amount = static_cast<int>(std::lround(offset));
            if (codes.second != entry.code || amount == 0)
                continue;
            pairs.push_back(static_cast<int>(codes.first));
            pairs.push_back(amount);
        }
        if (pairs.size() > 0)
            record["kerning"] = pairs;
        glyphs.push_back(record);
    }

    // The parts are linked by name: the component names this material, and the material names the
    // page, so the page and material must be stored under these same names.
    const std::string materialName = name + ".material";
    YAML::Node material;
    const SourceNode shader = description["shader"];
    material["Material"]["m_Shader"] = shader.IsPresent() ? shader.GetText() : std::string(kDefaultShader);
    material["Material"]["m_SavedProperties"]["m_TexEnvs"]["_MainTex"]["m_Texture"] = name + ".page";
    sources.material = material;

    YAML::Node records;
    records["glyphList"] = glyphs;
    // This holds the rounded line height, not the pixel size asked for in the description.
    records["characterSize"] = static_cast<int>(std::lround(lineHeight));
    records["baseOffset"] = static_cast<int>(std::lround(ascent));
    records["pageWidth"] = kPageWidth;
    records["pageHeight"] = pageHeight;
    YAML::Node component;
    component["UIBitmapFont"]["fontMaterial"] = materialName;
    component["UIBitmapFont"]["fontGlyphs"] = records;
    // The font that prints the texts this one lacks characters for, another asset of the content.
    if (const SourceNode fallback = description["fallback"]; fallback.IsPresent())
        component["UIBitmapFont"]["fontFallback"] = fallback.GetText();
    sources.prefab["components"].push_back(component);
    return sources;
}
