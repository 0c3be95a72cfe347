// The device's fonts: a map from family name and style to the file and face that hold them, built once when dynamic
// fonts start up from the font folders the platform names, and the family names tried after a font's own. Files
// whose base names are in the table of the device's known font files are entered from it without being opened; only
// the others are read with FreeType. Built and read on the main thread; everything lives from the start-up of
// dynamic fonts to their cleanup, and files added later are not seen.
#pragma once

#include <compare>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// A family name, compared byte-wise, and style bits (bit 0 bold, bit 1 italic).
struct FontFaceKey
{
    std::string name;
    unsigned style = 0;

    auto operator<=>(const FontFaceKey&) const = default;
};

struct SystemFontLocation
{
    std::string path;
    int faceIndex = 0;
};

// What a font file holds: FreeType's style flags (1 italic, 2 bold) and face flags (bit 0 scalable).
struct FontFileInfo
{
    std::string family;
    std::string styleName;
    int styleFlags = 0;
    int faceFlags = 0;
};

void InitializeSystemFontLists();
void CleanupSystemFontLists();

// The families tried for a character that none of a font's own names gives, in order.
const std::vector<std::string>& GetFallbackFontNames();

// The files of the font folders with the extension ttf, ttc, otf or dfont in any case, each folder's in byte order.
// Folders below them are not entered.
void ListSystemFontFiles(std::vector<std::string>& files);
bool LookupKnownFontFile(std::string_view baseName, FontFileInfo& info);
// From the known files by the path's base name (then `faceCount` is left as it is), else from face `faceIndex` of
// the file, which sets `faceCount`. False when the face cannot be read or has no family name.
bool GetFontFileInfo(const std::string& path, int faceIndex, int& faceCount, FontFileInfo& info);

void CreateSystemFontMap();
void DestroySystemFontMap();
// Enters every scalable face of the listed files; where two give one key, a face whose style name is the plain name
// of its style ("Regular", "Bold", "Italic", "Bold Italic") replaces an earlier one, else the first stays.
void BuildSystemFontMap();
// Null when no file gives the family in that style.
const SystemFontLocation* FindSystemFont(const FontFaceKey& key);
using SystemFontMap = std::map<FontFaceKey, SystemFontLocation>;
const SystemFontMap& GetSystemFontMap();
