// Rich text markup: tags in angle brackets that switch bold and italic, change colour, size and material, and place
// inline sprites (quads). ParseTextMarkup finds the tags of a UTF-16 text and lists them as format changes in text
// order; the text itself is left alone. The mesh generator skips the units a record covers and applies the record to
// its format stack. Tags that do not nest turn the markup of that text off: the list comes back empty.
#pragma once

#include "Core/Math/ColorRGBA.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace TextFormatFlags
{
inline constexpr int kBold = 1;
inline constexpr int kItalic = 2;
inline constexpr int kColor = 4;
inline constexpr int kSize = 8;
inline constexpr int kMaterial = 16;
inline constexpr int kQuad = 32;
inline constexpr int kClosing = 0x8000;
} // namespace TextFormatFlags

struct TextFormatChange
{
    // Index of the '<' that opens the tag, in UTF-16 code units.
    int start = 0;
    // Units the tag covers, from '<' to the unit that ended it; 0 for the closing partner of a quad.
    int length = 0;
    ColorRGBA color{255, 255, 255, 255};
    // 0 is not set: the font's own size. Never negative.
    int size = 0;
    int materialIndex = 0;
    float quadX = 0.0f;
    float quadY = 0.0f;
    float quadWidth = 1.0f;
    float quadHeight = 1.0f;
    int flags = 0;
};

// Appends the records of all tags of the text, then checks their nesting; on bad nesting the array is emptied.
void ParseTextMarkup(std::u16string_view text, std::vector<TextFormatChange>& records);

// Colour of a markup value: "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or a colour name; white for anything else.
ColorRGBA ParseMarkupColor(std::u16string_view value);
