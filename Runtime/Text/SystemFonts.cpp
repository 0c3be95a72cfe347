/*
 * Maps each font family and style found on the device to a file and a face index.
 * BuildSystemFontMap lists the font files, has GetFontFileInfo describe their faces, from a
 * built-in table where the base name is known and otherwise through FreeType, and enters the
 * scalable ones. FindSystemFont then only reads the map and gives null until one exists. The
 * working lists are separate from the map and come into being on first use, so either can be
 * dropped without the other.
 */
#include "Text/SystemFonts.h"

#include "Core/Files/FileSystem.h"
#include "Core/Files/PathName.h"
#include "Platform/FontFolders.h"
#include "Text/DynamicFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <memory>
#include <set>
#include <utility>

namespace
{
// What FreeType would report for a file's first face, so that a known file need not be opened. The
// views point at string literals and stay valid in copies.
struct KnownFontFile
{
    std::string_view family;
    std::string_view styleName;
    // In FreeType's bit order, italic 1 and bold 2: "ArialBold" has 2 and "ArialItalic" 1.
    // StyleBits swaps them for the map.
    int styleFlags;
    // Only the lowest bit is read when the map is built; an odd value marks a scalable face.
    int faceFlags;
};

// The font files of the device the game was made for, by base name.
constexpr std::pair<std::string_view, KnownFontFile> kKnownFontFiles[] = {
    {"AppleColorEmoji", {"Apple Color Emoji", "Regular", 0, 25}},
    {"AppleGothic", {"AppleGothic", "Regular", 0, 57}},
    {"Arial", {"Arial", "Regular", 0, 89}},
    {"ArialBold", {"Arial", "Bold", 2, 89}},
    {"ArialBoldItalic", {"Arial", "Bold Italic", 3, 89}},
    {"ArialHB", {"Arial Hebrew", "Regular", 0, 25}},
    {"ArialHBBold", {"Arial Hebrew", "Bold", 2, 25}},
    {"ArialItalic", {"Arial", "Italic", 1, 89}},
    {"ArialRoundedMTBold", {"Arial Rounded MT Bold", "Regular", 0, 89}},
    {"BanglaSangamMN", {"Bangla Sangam MN", "Regular", 0, 25}},
    {"CourierNew", {"Courier New", "Regular", 0, 31}},
    {"CourierNewBold", {"Courier New", "Bold", 2, 29}},
    {"CourierNewBoldItalic", {"Courier New", "Bold Italic", 3, 29}},
    {"CourierNewItalic", {"Courier New", "Italic", 1, 29}},
    {"DB_LCD_Temp-Black", {"DB LCD Temp", "Black", 0, 25}},
    {"DevanagariSangamMN", {"Devanagari Sangam MN", "Regular", 0, 89}},
    {"Fallback", {".PhoneFallback", "Regular", 0, 25}},
    {"GeezaPro", {"Geeza Pro", "Regular", 0, 25}},
    {"GeezaProBold", {"Geeza Pro", "Bold", 0, 25}},
    {"Georgia", {"Georgia", "Regular", 0, 25}},
    {"GeorgiaBold", {"Georgia", "Bold", 2, 25}},
    {"GeorgiaBoldItalic", {"Georgia", "Bold Italic", 3, 25}},
    {"GeorgiaItalic", {"Georgia", "Italic", 1, 25}},
    {"GujaratiSangamMN", {"Gujarati Sangam MN", "Regular", 0, 25}},
    {"GurmukhiMN", {"Gurmukhi MN", "Regular", 0, 89}},
    {"HKGPW3UI", {".HKGPW3UI", "Regular", 0, 89}},
    {"HiraginoKakuGothicProNW3", {"Hiragino Kaku Gothic ProN", "W3", 0, 57}},
    {"HiraginoKakuGothicProNW6", {"Hiragino Kaku Gothic ProN", "W6", 2, 57}},
    {"Kailasa", {"Kailasa", "Bold", 0, 89}},
    {"KannadaSangamMN", {"Kannada Sangam MN", "Regular", 0, 25}},
    {"LastResort", {".LastResort", "Regular", 0, 25}},
    {"LockClock", {".Lock Clock", "Light", 0, 89}},
    {"MalayalamSangamMN", {"Malayalam Sangam MN", "Regular", 0, 25}},
    {"OriyaSangamMN", {"Oriya Sangam MN", "Regular", 0, 25}},
    {"PhoneKeyCaps", {".PhoneKeyCaps", "Regular", 2, 89}},
    {"PhoneKeyCapsTwo", {".PhoneKeyCapsTwo", "Regular", 2, 89}},
    {"PhonepadTwo", {".PhonepadTwo", "Regular", 0, 89}},
    {"STHeiti-Light", {"Heiti TC", "Light", 0, 27}},
    {"STHeiti-Medium", {"Heiti TC", "Medium", 2, 25}},
    {"SinhalaSangamMN", {"Sinhala Sangam MN", "Regular", 0, 89}},
    {"TamilSangamMN", {"Tamil Sangam MN", "Regular", 0, 25}},
    {"TeluguSangamMN", {"Telugu Sangam MN", "Regular", 0, 25}},
    {"Thonburi", {"Thonburi", "Regular", 0, 25}},
    {"ThonburiBold", {"Thonburi", "Bold", 2, 25}},
    {"TimesNewRoman", {"Times New Roman", "Regular", 0, 89}},
    {"TimesNewRomanBold", {"Times New Roman", "Bold", 2, 89}},
    {"TimesNewRomanBoldItalic", {"Times New Roman", "Bold Italic", 3, 89}},
    {"TimesNewRomanItalic", {"Times New Roman", "Italic", 1, 89}},
    {"TrebuchetMS", {"Trebuchet MS", "Regular", 0, 89}},
    {"TrebuchetMSBold", {"Trebuchet MS", "Bold", 2, 89}},
    {"TrebuchetMSBoldItalic", {"Trebuchet MS", "Bold Italic", 3, 89}},
    {"TrebuchetMSItalic", {"Trebuchet MS", "Italic", 1, 89}},
    {"Verdana", {"Verdana", "Regular", 0, 89}},
    {"VerdanaBold", {"Verdana", "Bold", 2, 25}},
    {"VerdanaBoldItalic", {"Verdana", "Bold Italic", 3, 25}},
    {"VerdanaItalic", {"Verdana", "Italic", 1, 25}},
    {"Zapfino", {"Zapfino", "Regular", 1, 25}},
    {"_H_AmericanTypewriter", {"American Typewriter", "Regular", 0, 25}},
    {"_H_Baskerville", {"Baskerville", "Regular", 0, 25}},
    {"_H_ChalkboardSE", {"Chalkboard SE", "Light", 0, 89}},
    {"_H_Cochin", {"Cochin", "Regular", 0, 91}},
    {"_H_Courier", {"Courier", "Regular", 0, 25}},
    {"_H_Futura", {"Futura", "Medium", 0, 25}},
    {"_H_Helvetica", {"Helvetica", "Regular", 0, 25}},
    {"_H_HelveticaNeue", {"Helvetica Neue", "Regular", 0, 25}},
    {"_H_HelveticaNeueExtras", {"Helvetica Neue", "Light", 0, 25}},
    {"_H_MarkerFeltThin", {"Marker Felt", "Thin", 0, 89}},
    {"_H_MarkerFeltWide", {"Marker Felt", "Wide", 2, 89}},
    {"_H_Noteworthy", {"Noteworthy", "Light", 0, 89}},
    {"_H_Palatino", {"Palatino", "Regular", 0, 89}},
    {"_H_SnellRoundhand", {"Snell Roundhand", "Regular", 0, 89}},
    {"_H__PO_Bodoni-Ornaments", {"Bodoni Ornaments", "Regular", 0, 25}},
    {"_H__PO_Bodoni72-Book-SmallCaps", {"Bodoni 72 Smallcaps", "Book", 0, 25}},
    {"_H__PO_Bodoni72-OldStyle", {"Bodoni 72 Oldstyle", "Book", 0, 25}},
    {"_H__PO_Bodoni72", {"Bodoni 72", "Book", 0, 25}},
    {"_H__PO_BradleyHand-Bold", {"Bradley Hand", "Bold", 0, 25}},
    {"_H__PO_Didot", {"Didot", "Regular", 0, 25}},
    {"_H__PO_GillSans", {"Gill Sans", "Regular", 0, 25}},
    {"_H__PO_HoeflerText", {"Hoefler Text", "Regular", 0, 25}},
    {"_H__PO_Optima", {"Optima", "Regular", 0, 25}},
    {"_H__PO_PartyLET", {"Party LET", "Plain", 0, 25}},
    {"_H__PO_ZapfDingbats", {"Zapf Dingbats", "Regular", 0, 25}},
    {"_PO_AcademyEngraved", {"Academy Engraved LET", "Plain", 0, 25}},
    {"_PO_Chalkduster", {"Chalkduster", "Regular", 0, 89}},
    {"_PO_Copperplate", {"Copperplate", "Regular", 0, 25}},
    {"_PO_HiraginoMinchoProNW3", {"Hiragino Mincho ProN", "W3", 0, 57}},
    {"_PO_HiraginoMinchoProNW6", {"Hiragino Mincho ProN", "W6", 2, 57}},
    {"_PO_Papyrus", {"Papyrus", "Regular", 0, 25}},
    {"AcademyEngraved", {"Academy Engraved LET", "Plain", 0, 25}},
    {"Chalkduster", {"Chalkduster", "Regular", 0, 89}},
    {"Copperplate", {"Copperplate", "Regular", 0, 25}},
    {"EuphemiaCAS", {"Euphemia UCAS", "Regular", 0, 25}},
    {"HiraginoMinchoProNW3", {"Hiragino Mincho ProN", "W3", 0, 57}},
    {"HiraginoMinchoProNW6", {"Hiragino Mincho ProN", "W6", 2, 57}},
    {"Papyrus", {"Papyrus", "Regular", 0, 25}},
    {"STFangsongCore", {".STFangsongCore", "Regular", 0, 57}},
    {"STKaitiCore", {".STKaitiCore", "Regular", 0, 57}},
    {"STSongCore", {".STSongCore", "Regular", 0, 57}},
    {"_H_Bodoni-Ornaments", {"Bodoni Ornaments", "Regular", 0, 25}},
    {"_H_Bodoni72-Book-SmallCaps", {"Bodoni 72 Smallcaps", "Book", 0, 25}},
    {"_H_Bodoni72-OldStyle", {"Bodoni 72 Oldstyle", "Book", 0, 25}},
    {"_H_Bodoni72", {"Bodoni 72", "Book", 0, 25}},
    {"_H_BradleyHand-Bold", {"Bradley Hand", "Bold", 0, 25}},
    {"_H_Didot", {"Didot", "Regular", 0, 25}},
    {"_H_GillSans", {"Gill Sans", "Regular", 0, 25}},
    {"_H_HoeflerText", {"Hoefler Text", "Regular", 0, 25}},
    {"_H_Marion", {"Marion", "Regular", 0, 89}},
    {"_H_Optima", {"Optima", "Regular", 0, 25}},
    {"_H_PartyLET", {"Party LET", "Plain", 0, 25}},
    {"_H_ZapfDingbats", {"Zapf Dingbats", "Regular", 0, 25}},
    {"AppleColorEmoji@2x", {"Apple Color Emoji", "Regular", 0, 57}},
    {"AppleSDGothicNeoBold", {"Apple SD Gothic Neo", "Bold", 0, 57}},
    {"AppleSDGothicNeoMedium", {"Apple SD Gothic Neo", "Medium", 0, 57}},
    {"Symbol", {"Symbol", "Regular", 0, 27}},
    {"_H_Avenir", {"Avenir", "Book", 0, 89}},
    {"_H_AvenirNext", {"Avenir Next", "Bold", 2, 89}},
    {"_H_AvenirNextCondensed", {"Avenir Next Condensed", "Bold", 2, 89}},
};

// Searched in this order for a character that the asked names lack, so an earlier family wins. The
// array size must match the list: a larger one would add empty names at the end.
constexpr std::array<std::string_view, 11> kFallbackFontNames = {"Arial",
                                                                 "Arial Unicode MS",
                                                                 "Microsoft Sans Serif",
                                                                 "Microsoft YaHei",
                                                                 "Gulim",
                                                                 "MS Gothic",
                                                                 "Hiragino Kaku Gothic ProN",
                                                                 "Heiti TC",
                                                                 "AppleGothic",
                                                                 ".LastResort",
                                                                 "LastResort"};

// In lower case, because a file's extension is lowered before it is compared.
constexpr std::array<std::string_view, 4> kFontFileExtensions = {"ttf", "ttc", "otf", "dfont"};
// Indexed by the map's style bits, bold 1 and italic 2, so the order must follow StyleBits.
constexpr std::array<std::string_view, 4> kPlainStyleNames = {"Regular", "Bold", "Italic", "Bold Italic"};

// These are FreeType's own bits, since GetFontFileInfo passes on a face's flags unchanged.
constexpr int kStyleFlagItalic = 1;
constexpr int kStyleFlagBold = 2;
constexpr int kFaceFlagScalable = 1;

// The lists start empty. The known files and fallback names are filled when first asked for, while
// the directories are read again at each listing.
struct SystemFontLists
{
    std::vector<std::string> fontDirectories;
    std::map<std::string, KnownFontFile> knownFontFiles;
    std::vector<std::string> fallbackFontNames;
};

std::unique_ptr<SystemFontLists> g_Lists;
// Null until the map is created or built, which FindSystemFont and GetSystemFontMap both allow
// for.
std::unique_ptr<SystemFontMap> g_SystemFontMap;

// Also for a caller that runs before start-up or after cleanup.
SystemFontLists& Lists()
{
    if (!g_Lists)
        g_Lists = std::make_unique<SystemFontLists>();
    return *g_Lists;
}

// Changes A to Z alone, whatever the locale, so the bytes of a UTF-8 name outside ASCII pass
// through: "TTF" becomes "ttf".
std::string LowerAscii(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

void FillKnownFontFiles(std::map<std::string, KnownFontFile>& known)
{
    // emplace keeps the first entry of a repeated base name, so a later duplicate in the table
    // would have no effect.
    for (const auto& [name, file] : kKnownFontFiles)
        known.emplace(name, file);
}

// Swaps the two bits into FontStyle's order: 2 (bold) gives 1, 1 (italic) gives 2, and 3 stays 3.
// Other flags are dropped, so the result is at most 3 and can index kPlainStyleNames.
unsigned StyleBits(int styleFlags)
{
    unsigned style = 0;
    if (styleFlags & kStyleFlagBold)
        style |= 1u;
    if (styleFlags & kStyleFlagItalic)
        style |= 2u;
    return style;
}
} // namespace

void InitializeSystemFontLists()
{
    // Replaces any lists already there, which ends references handed out by GetFallbackFontNames.
    g_Lists = std::make_unique<SystemFontLists>();
}

void CleanupSystemFontLists()
{
    g_Lists.reset();
}

// The reference stays valid until the lists are initialised again or cleaned up. After a cleanup,
// the next call makes and fills a new list.
const std::vector<std::string>& GetFallbackFontNames()
{
    std::vector<std::string>& names = Lists().fallbackFontNames;
    if (names.empty())
        names.assign(kFallbackFontNames.begin(), kFallbackFontNames.end());
    return names;
}

// The order of the result matters: BuildSystemFontMap gives a family and style to the first face
// that claims it, and only a better style name displaces that.
void ListSystemFontFiles(std::vector<std::string>& files)
{
    files.clear();
    std::vector<std::string>& directories = Lists().fontDirectories;
    directories = GetFontFolders();
    for (const std::string& directory : directories)
    {
        // A new set for each folder sorts the entries within it and keeps the folders in their
        // given order; one set for them all would mix them.
        std::set<std::string> entries;
        GetFolderContentsAtPath(directory, entries);
        for (const std::string& entry : entries)
        {
            const std::string extension = LowerAscii(GetPathNameExtension(entry));
            for (std::string_view wanted : kFontFileExtensions)
            {
                if (extension == wanted)
                {
                    files.push_back(entry);
                    break;
                }
            }
        }
    }
}

// The base name must match exactly, including case. `info` is written only when the name is found.
bool LookupKnownFontFile(std::string_view baseName, FontFileInfo& info)
{
    std::map<std::string, KnownFontFile>& known = Lists().knownFontFiles;
    // Filled at the first lookup, and again after the lists have been replaced, since new lists
    // start empty.
    if (known.empty())
        FillKnownFontFiles(known);
    const auto found = known.find(std::string(baseName));
    if (found == known.end())
        return false;
    info.family = found->second.family;
    info.styleName = found->second.styleName;
    info.styleFlags = found->second.styleFlags;
    info.faceFlags = found->second.faceFlags;
    return true;
}

// A known file is answered without being opened, even if it does not exist, and leaves `faceCount`
// as the caller set it. Other files give false when the face does not open or names no family.
bool GetFontFileInfo(const std::string& path, int faceIndex, int& faceCount, FontFileInfo& info)
{
    if (LookupKnownFontFile(DeletePathNameExtension(GetLastPathNameComponent(path)), info))
        return true;
    FT_Library library = GetFreeTypeLibrary();
    FT_Face face = nullptr;
    if (library == nullptr || FT_New_Face(library, path.c_str(), faceIndex, &face) != 0)
        return false;
    faceCount = static_cast<int>(face->num_faces);
    const bool named = face->family_name != nullptr;
    // The name strings belong to the face, so they are read before FT_Done_Face frees them. A face
    // can lack a style name, which then becomes an empty string.
    if (named)
    {
        info.family = face->family_name;
        info.styleName = face->style_name != nullptr ? face->style_name : "";
        info.styleFlags = static_cast<int>(face->style_flags);
        info.faceFlags = static_cast<int>(face->face_flags);
    }
    FT_Done_Face(face);
    return named;
}

void CreateSystemFontMap()
{
    // Starts an empty map in place of any earlier one, so locations obtained from FindSystemFont
    // before this call are no longer valid.
    g_SystemFontMap = std::make_unique<SystemFontMap>();
}

void DestroySystemFontMap()
{
    g_SystemFontMap.reset();
}

// Adds to a map that already exists and does not empty it, so entries for files that have since
// gone remain until the map is created anew or destroyed.
void BuildSystemFontMap()
{
    if (!g_SystemFontMap)
        CreateSystemFontMap();
    std::vector<std::string> files;
    ListSystemFontFiles(files);
    for (const std::string& path : files)
    {
        // A known file stops after its first face: its count stays the index asked for.
        int count = 1;
        // The first pass may change the count. A collection of 4 faces sets it to 4 and the loop
        // goes on to index 3; a known file leaves `faces` at 0, so the count becomes 0 and the
        // loop ends.
        for (int j = 0; j < count; ++j)
        {
            int faces = j;
            FontFileInfo info;
            if (!GetFontFileInfo(path, j, faces, info))
                continue;
            count = faces;
            // Checked after the count is taken, so a bitmap-only face is skipped without hiding
            // the scalable faces behind it.
            if (!(info.faceFlags & kFaceFlagScalable))
                continue;
            const unsigned style = StyleBits(info.styleFlags);
            // try_emplace leaves an existing entry alone, so the first face found for a family and
            // style holds the place.
            auto [entry, added] = g_SystemFontMap->try_emplace({info.family, style}, SystemFontLocation{path, j});
            // Nothing is left to decide for a new entry, or when a repeated build meets the face
            // that already holds the place.
            if (added || (entry->second.path == path && entry->second.faceIndex == j))
                continue;
            // Several weights can share the same bits: a "Light" and a "Regular" face of one
            // family both have style 0. The one whose name is the plain word for the style takes
            // the place, whichever comes first; between two such faces the later wins.
            if (info.styleName == kPlainStyleNames[style])
                entry->second = {path, j};
        }
    }
}

// Matches family and style exactly; trying the plain style instead is left to the caller. The
// pointer leads into the map, so it ends when the map is created anew or destroyed, and a later
// build may change what it points to.
const SystemFontLocation* FindSystemFont(const FontFaceKey& key)
{
    if (!g_SystemFontMap)
        return nullptr;
    const auto found = g_SystemFontMap->find(key);
    return found != g_SystemFontMap->end() ? &found->second : nullptr;
}

const SystemFontMap& GetSystemFontMap()
{
    // Gives callers an empty map to refer to when none has been built, so they need no null check.
    static const SystemFontMap none;
    return g_SystemFontMap ? *g_SystemFontMap : none;
}
