// Bitmap fonts of the content: a file NAME.bitmapfont.yaml names a family of the system font table, a pixel size
// and the characters to draw. FreeType renders each character once into a glyph page, white with the coverage as
// alpha, packed in rows; the page becomes the texture NAME.page, a material of the given shader over it NAME.material,
// and the prefab NAME one game object whose UIBitmapFont holds the glyph records (place in the page, offset from the
// pen, advance), the kerning of the characters' pairs, the line height and the page size, and the font named by
// `fallback`, when given, that prints the texts it lacks characters for.
#pragma once

#include "Tools/Builder/SourceNode.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::string_view kBitmapFontEnding = ".bitmapfont";

struct BitmapFontPage
{
    int width = 0;
    int height = 0;
    // RGBA, the bottom row first, as the texture stores it.
    std::vector<std::uint8_t> pixels;
};

struct BitmapFontSources
{
    BitmapFontPage page;
    YAML::Node prefab;
    YAML::Node material;
};

// `name` is the font's content name; the prefab's and the material's references use it.
BitmapFontSources RenderBitmapFont(const SourceNode& description, const std::string& name);
