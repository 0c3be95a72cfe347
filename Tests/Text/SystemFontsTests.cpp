/*
 * Checks how fonts are found and drawn: a folder scan, a table of known font files, and the search
 * that turns a family, a style and a character into pixels. The first fixture builds a small font
 * folder, makes it the only one and compares the resulting map of family and style with the file
 * and face expected. The second fixture keeps the default folders and renders glyphs, then looks
 * at their sizes, their pixels and the cached faces. Both rest on state shared by the whole
 * process, the folder list and the dynamic font setup, so each test initialises it and cleans it
 * up again. Real glyphs come largely from the DejaVu fonts installed on the machine.
 */
#include "Platform/FontFolders.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Text/DynamicFonts.h"
#include "Text/FontFaces.h"
#include "Text/SystemFonts.h"
#include "Tools/Builder/FontPackageFiles.h"

#include FT_ADVANCES_H

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
using testing::ElementsAre;

// Ends in a slash because file names are appended to it directly. The tests need the DejaVu files
// to be installed here.
constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";

// A bitmap font of one 8 x 8 glyph, in the text form FreeType reads without outlines.
constexpr const char* kPixelFont = "STARTFONT 2.1\n"
                                   "FONT -misc-Pixel-Medium-R-Normal--8-80-75-75-C-80-ISO10646-1\n"
                                   "SIZE 8 75 75\n"
                                   "FONTBOUNDINGBOX 8 8 0 0\n"
                                   "STARTPROPERTIES 3\n"
                                   "FAMILY_NAME \"Pixel\"\n"
                                   "PIXEL_SIZE 8\n"
                                   "FONT_ASCENT 8\n"
                                   "ENDPROPERTIES\n"
                                   "CHARS 1\n"
                                   "STARTCHAR A\n"
                                   "ENCODING 65\n"
                                   "SWIDTH 500 0\n"
                                   "DWIDTH 8 0\n"
                                   "BBX 8 8 0 0\n"
                                   "BITMAP\n"
                                   "FF\n81\n81\n81\n81\n81\n81\nFF\n"
                                   "ENDCHAR\n"
                                   "ENDFONT\n";

// Reads in binary mode so that font bytes arrive unchanged. A file that cannot be opened gives an
// empty string and no error, so a missing font shows up later as a failed expectation.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file name and face of a family and style in the map.
std::string Location(const std::string& family, unsigned style)
{
    // The style here uses 1 for bold and 2 for italic, with 3 for both. FontFileInfo::styleFlags
    // has the two bits the other way round: ArialBold has flag 2 in the table but is looked up
    // with style 1.
    const SystemFontLocation* location = FindSystemFont({family, style});
    if (location == nullptr)
        return "none";
    // Only the file name is kept, since the temporary folder's path is of no interest to the
    // expectations. The third face of the collection reads "f-collection.ttc:2", because faces
    // count from zero.
    return std::filesystem::path(location->path).filename().string() + ":" + std::to_string(location->faceIndex);
}

// A font collection of the given font files: the collection header, each font's table directory with its offsets
// moved, then every table, aligned to four bytes.
std::string MakeFontCollection(const std::vector<std::string>& fonts)
{
    // Font files store numbers with the high byte first. The casts to unsigned bytes matter: where
    // char is signed, a byte such as 0xF0 would otherwise widen to a negative number and spoil the
    // upper bits.
    const auto read16 = [](const std::string& b, std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at]) << 8 | static_cast<std::uint8_t>(b[at + 1]));
    };
    const auto read32 = [&](const std::string& b, std::size_t at) { return read16(b, at) << 16 | read16(b, at + 2); };
    const auto put32 = [](std::string& out, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<char>((v >> shift) & 0xff));
    };
    std::string head = "ttcf";
    put32(head, 0x00010000);
    put32(head, static_cast<std::uint32_t>(fonts.size()));
    // The header is twelve bytes so far, and one four-byte offset per font follows. For three
    // fonts that is 12 + 12 = 24, which is where the first table directory starts.
    const std::size_t headSize = head.size() + 4 * fonts.size();
    // The size of all directories has to be known before any is written, because each directory
    // record holds the position of a table that comes after the last directory. A directory takes
    // 12 bytes plus 16 for each table, and the table count is the 16-bit number at byte 4. Each
    // font must therefore be a single font with its directory at the start of the file.
    std::size_t directories = 0;
    for (const std::string& font : fonts)
        directories += 12 + 16 * read16(font, 4);
    const std::size_t firstTable = headSize + directories;
    std::string tableDirectories;
    std::string tables;
    for (const std::string& font : fonts)
    {
        // Taken before this font's directory is appended, so it is the position where that
        // directory will begin. After the last font the head has grown to exactly headSize, which
        // is what makes these offsets true.
        put32(head, static_cast<std::uint32_t>(headSize + tableDirectories.size()));
        const std::uint32_t count = read16(font, 4);
        tableDirectories += font.substr(0, 12);
        for (std::uint32_t t = 0; t < count; ++t)
        {
            // A record is a tag, a checksum, an offset and a length of four bytes each. The third
            // record, t = 2, starts at byte 44, with its offset at 52 and its length at 56.
            const std::size_t record = 12 + 16 * t;
            const std::uint32_t offset = read32(font, record + 8);
            const std::uint32_t length = read32(font, record + 12);
            // Tag and checksum are copied as they are, since the table's bytes do not change. Only
            // the offset is new, and it counts from the start of the collection, not from the
            // start of the font.
            tableDirectories += font.substr(record, 8);
            put32(tableDirectories, static_cast<std::uint32_t>(firstTable + tables.size()));
            // The length written is the one without padding; the filler added below belongs to no
            // table.
            put32(tableDirectories, length);
            tables += font.substr(offset, length);
            // Rounds the size up to a multiple of four with zero bytes: 10 becomes 12, and 12
            // stays 12. The header and the directories are multiples of four too, so each table
            // also starts at an aligned position in the finished file.
            tables.resize((tables.size() + 3) / 4 * 4, '\0');
        }
    }
    return head + tableDirectories + tables;
}

// A font folder laid out for the scan; files of the table hold bytes that are no font, so any that were opened would
// be missing from the map.
class SystemFontsTests : public testing::Test
{
protected:
    // The names decide the order of the scan, and that order decides which of two files for one
    // family and style is seen first. Renaming a file here can therefore change what the tests
    // expect.
    void SetUp() override
    {
        const std::string notAFont = "not a font";
        m_Folder.Write("ArialBold.ttf", notAFont);
        m_Folder.Write("GeezaPro.ttf", notAFont);
        m_Folder.Write("GeezaProBold.ttf", notAFont);
        // Tests two things at once: the extension is in capitals, and the base name differs from
        // the table's "Arial" only by case. The content is a serif font, so the map shows whether
        // the file was really opened.
        m_Folder.Write("arial.TTF", ReadFile(std::string(kDejaVuFolder) + "DejaVuSerif.ttf"));
        // Two files of the family in one style: "Condensed Bold" is not the plain name, "Bold" is.
        m_Folder.Write("b-condensed.ttf", ReadFile(std::string(kDejaVuFolder) + "DejaVuSansCondensed-Bold.ttf"));
        m_Folder.Write("c-bold.otf", ReadFile(std::string(kDejaVuFolder) + "DejaVuSans-Bold.ttf"));
        // Neither "Book" nor "ExtraLight" is the plain name: the first stays.
        m_Folder.Write("d-book.ttf", ReadFile(std::string(kDejaVuFolder) + "DejaVuSans.ttf"));
        // The extension only gets a file into the list. The bytes are an ordinary TrueType font
        // here, as they are in the .otf file above.
        m_Folder.Write("e-light.dfont", ReadFile(std::string(kDejaVuFolder) + "DejaVuSans-ExtraLight.ttf"));
        // Three faces of two families in one file, so that a face index other than zero is needed
        // to tell them apart.
        m_Folder.Write("f-collection.ttc",
                       MakeFontCollection({ReadFile(std::string(kDejaVuFolder) + "DejaVuSansMono.ttf"),
                                           ReadFile(std::string(kDejaVuFolder) + "DejaVuSerif-Italic.ttf"),
                                           ReadFile(std::string(kDejaVuFolder) + "DejaVuSansMono-Bold.ttf")}));
        m_Folder.Write("g-pixel.ttf", kPixelFont);
        // The same bold italic face twice: the later one, its style name the plain one, replaces the first.
        m_Folder.Write("h-serif.ttf", ReadFile(std::string(kDejaVuFolder) + "DejaVuSerif-BoldItalic.ttf"));
        m_Folder.Write("i-serif.ttf", ReadFile(std::string(kDejaVuFolder) + "DejaVuSerif-BoldItalic.ttf"));
        // This file and the next hold a valid font under extensions that the scan does not take.
        // If they were listed, it could not be put down to their content.
        m_Folder.Write("sans.fon", ReadFile(std::string(kDejaVuFolder) + "DejaVuSansMono.ttf"));
        m_Folder.Write("sans.pfb", ReadFile(std::string(kDejaVuFolder) + "DejaVuSansMono.ttf"));
        // Verdana is a name of the known table, so this file would be entered without being opened
        // if the scan went into folders below. Its absence from the map shows that the scan does
        // not.
        m_Folder.Write("below/Verdana.ttf", notAFont);
        SetFontFolders({m_Folder.Path()});
        InitializeDynamicFonts();
    }
    // Clears the folder list as well, because it outlives the fixture: FontFaceSearchTests sets no
    // folders of its own and expects the default ones when it runs in the same process.
    void TearDown() override
    {
        CleanupDynamicFonts();
        SetFontFolders({});
    }

    TemporaryFolder m_Folder;
};

TEST_F(SystemFontsTests, TheScanListsFontFilesOfTheFolderOnly)
{
    std::vector<std::string> files;
    ListSystemFontFiles(files);
    std::vector<std::string> names;
    for (const std::string& file : files)
        names.push_back(std::filesystem::path(file).filename().string());
    // Byte order puts capitals before small letters, so the three known files lead. "GeezaPro.ttf"
    // comes before "GeezaProBold.ttf" because a dot sorts before "B". ElementsAre checks the order
    // as well as the content.
    EXPECT_THAT(names, ElementsAre("ArialBold.ttf", "GeezaPro.ttf", "GeezaProBold.ttf", "arial.TTF", "b-condensed.ttf",
                                   "c-bold.otf", "d-book.ttf", "e-light.dfont", "f-collection.ttc", "g-pixel.ttf",
                                   "h-serif.ttf", "i-serif.ttf"))
        << "in byte order, any case of the four extensions, and no folder below";
}

TEST_F(SystemFontsTests, KnownFilesAreEnteredFromTheTableAndOthersFromTheirOwnNames)
{
    EXPECT_EQ(Location("Arial", 1), "ArialBold.ttf:0") << "from the table, never opened";
    EXPECT_EQ(Location("Arial", 0), "none") << "base names compare exactly: arial is opened and is a serif";
    EXPECT_EQ(Location("DejaVu Serif", 0), "arial.TTF:0");
    EXPECT_EQ(Location("Geeza Pro", 0), "GeezaPro.ttf:0")
        << "the table gives the bold file no bold flag, and its style name is not the plain one";
    EXPECT_EQ(Location("Geeza Pro", 1), "none");
    EXPECT_EQ(Location("DejaVu Sans", 1), "c-bold.otf:0") << "the plain style name replaces an earlier file";
    EXPECT_EQ(Location("DejaVu Sans", 0), "d-book.ttf:0") << "between names that are not plain the first stays";
    EXPECT_EQ(Location("Verdana", 0), "none");
    EXPECT_EQ(Location("DejaVu Sans Mono", 0), "f-collection.ttc:0") << "every face of a collection";
    EXPECT_EQ(Location("DejaVu Serif", 2), "f-collection.ttc:1");
    EXPECT_EQ(Location("DejaVu Sans Mono", 1), "f-collection.ttc:2");
    EXPECT_EQ(Location("DejaVu Serif", 3), "i-serif.ttf:0") << "\"Bold Italic\" is the plain name of both styles";
    // One entry each for Arial and Geeza Pro, three for DejaVu Serif (styles 0, 2 and 3), two for
    // DejaVu Sans and two for DejaVu Sans Mono: 1 + 1 + 3 + 2 + 2 = 9. The total also catches
    // entries that no line above asks for, such as the bitmap font.
    EXPECT_EQ(GetSystemFontMap().size(), 9u);
}

TEST_F(SystemFontsTests, TheKnownTableAndTheFallbackNamesAreThoseOfTheDevice)
{
    FontFileInfo info;
    ASSERT_TRUE(LookupKnownFontFile("HiraginoKakuGothicProNW6", info));
    EXPECT_EQ(info.family, "Hiragino Kaku Gothic ProN");
    EXPECT_EQ(info.styleName, "W6");
    EXPECT_EQ(info.styleFlags, 2);
    EXPECT_EQ(info.faceFlags, 57);
    ASSERT_TRUE(LookupKnownFontFile("_H_AvenirNextCondensed", info));
    EXPECT_EQ(info.family, "Avenir Next Condensed");
    EXPECT_FALSE(LookupKnownFontFile("arial", info));

    // An arbitrary value that no lookup would set by itself. It must still be there after the
    // answer from the table, while reading a real file overwrites it with the number of faces,
    // here 1.
    int count = 7;
    ASSERT_TRUE(GetFontFileInfo("/any/where/Zapfino.ttf", 0, count, info)) << "known by name, the file is not read";
    EXPECT_EQ(count, 7);
    EXPECT_EQ(info.styleFlags, 1);
    ASSERT_TRUE(GetFontFileInfo(std::string(kDejaVuFolder) + "DejaVuSans-Oblique.ttf", 0, count, info));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(info.family, "DejaVu Sans");
    EXPECT_EQ(info.styleName, "Oblique");
    EXPECT_EQ(info.styleFlags, 1);
    EXPECT_TRUE(info.faceFlags & 1);
    // The added ending changes the base name as well. A plain path to Verdana.ttf would be
    // answered from the table, whether the file exists or not, and would prove nothing about files
    // that cannot be read.
    EXPECT_FALSE(GetFontFileInfo(m_Folder.Path("below/Verdana.ttf") + ".missing", 0, count, info));

    // The order is part of the expectation, since vectors compare element by element. The second
    // call guards against a list that is filled again, and so grows, each time it is asked for.
    const std::vector<std::string> expected = {"Arial",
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
    EXPECT_EQ(GetFallbackFontNames(), expected);
    EXPECT_EQ(GetFallbackFontNames(), expected) << "asked twice, still eleven";
}

// A bitmap-only face, whatever its file is called: FreeType reads it, and the map leaves it out.
TEST_F(SystemFontsTests, FacesThatCannotBeScaledAreLeftOut)
{
    FontFileInfo info;
    int count = 0;
    // The base name is not in the table, so this answer comes from reading the file. It must
    // succeed: only then does the missing map entry below show that the face was left out for its
    // flags and not because it was unreadable.
    ASSERT_TRUE(GetFontFileInfo(m_Folder.Path("g-pixel.ttf"), 0, count, info));
    EXPECT_EQ(info.family, "Pixel");
    EXPECT_FALSE(info.faceFlags & 1) << "not scalable";
    EXPECT_EQ(Location("Pixel", 0), "none");
}

// Every file of the device's table, by base name: family, style name, style flags and face flags.
TEST_F(SystemFontsTests, TheKnownTableHoldsEveryFileOfTheDevice)
{
    // One expected entry. In styleFlags 1 is italic and 2 is bold, as in FreeType; bit 1 of
    // faceFlags marks a face that can be scaled, and it is set in every row.
    struct Row
    {
        const char* baseName;
        const char* family;
        const char* styleName;
        int styleFlags;
        int faceFlags;
    };
    // Style flags cannot be worked out from style names: Kailasa is "Bold" with flags 0, while
    // PhoneKeyCaps is "Regular" with flags 2. Some fonts appear under two base names, such as
    // "_PO_Papyrus" and "Papyrus". Keep the values literal and do not tidy them up.
    const Row rows[] = {
        {"AppleColorEmoji", "Apple Color Emoji", "Regular", 0, 25},
        {"AppleGothic", "AppleGothic", "Regular", 0, 57},
        {"Arial", "Arial", "Regular", 0, 89},
        {"ArialBold", "Arial", "Bold", 2, 89},
        {"ArialBoldItalic", "Arial", "Bold Italic", 3, 89},
        {"ArialHB", "Arial Hebrew", "Regular", 0, 25},
        {"ArialHBBold", "Arial Hebrew", "Bold", 2, 25},
        {"ArialItalic", "Arial", "Italic", 1, 89},
        {"ArialRoundedMTBold", "Arial Rounded MT Bold", "Regular", 0, 89},
        {"BanglaSangamMN", "Bangla Sangam MN", "Regular", 0, 25},
        {"CourierNew", "Courier New", "Regular", 0, 31},
        {"CourierNewBold", "Courier New", "Bold", 2, 29},
        {"CourierNewBoldItalic", "Courier New", "Bold Italic", 3, 29},
        {"CourierNewItalic", "Courier New", "Italic", 1, 29},
        {"DB_LCD_Temp-Black", "DB LCD Temp", "Black", 0, 25},
        {"DevanagariSangamMN", "Devanagari Sangam MN", "Regular", 0, 89},
        {"Fallback", ".PhoneFallback", "Regular", 0, 25},
        {"GeezaPro", "Geeza Pro", "Regular", 0, 25},
        {"GeezaProBold", "Geeza Pro", "Bold", 0, 25},
        {"Georgia", "Georgia", "Regular", 0, 25},
        {"GeorgiaBold", "Georgia", "Bold", 2, 25},
        {"GeorgiaBoldItalic", "Georgia", "Bold Italic", 3, 25},
        {"GeorgiaItalic", "Georgia", "Italic", 1, 25},
        {"GujaratiSangamMN", "Gujarati Sangam MN", "Regular", 0, 25},
        {"GurmukhiMN", "Gurmukhi MN", "Regular", 0, 89},
        {"HKGPW3UI", ".HKGPW3UI", "Regular", 0, 89},
        {"HiraginoKakuGothicProNW3", "Hiragino Kaku Gothic ProN", "W3", 0, 57},
        {"HiraginoKakuGothicProNW6", "Hiragino Kaku Gothic ProN", "W6", 2, 57},
        {"Kailasa", "Kailasa", "Bold", 0, 89},
        {"KannadaSangamMN", "Kannada Sangam MN", "Regular", 0, 25},
        {"LastResort", ".LastResort", "Regular", 0, 25},
        {"LockClock", ".Lock Clock", "Light", 0, 89},
        {"MalayalamSangamMN", "Malayalam Sangam MN", "Regular", 0, 25},
        {"OriyaSangamMN", "Oriya Sangam MN", "Regular", 0, 25},
        {"PhoneKeyCaps", ".PhoneKeyCaps", "Regular", 2, 89},
        {"PhoneKeyCapsTwo", ".PhoneKeyCapsTwo", "Regular", 2, 89},
        {"PhonepadTwo", ".PhonepadTwo", "Regular", 0, 89},
        {"STHeiti-Light", "Heiti TC", "Light", 0, 27},
        {"STHeiti-Medium", "Heiti TC", "Medium", 2, 25},
        {"SinhalaSangamMN", "Sinhala Sangam MN", "Regular", 0, 89},
        {"TamilSangamMN", "Tamil Sangam MN", "Regular", 0, 25},
        {"TeluguSangamMN", "Telugu Sangam MN", "Regular", 0, 25},
        {"Thonburi", "Thonburi", "Regular", 0, 25},
        {"ThonburiBold", "Thonburi", "Bold", 2, 25},
        {"TimesNewRoman", "Times New Roman", "Regular", 0, 89},
        {"TimesNewRomanBold", "Times New Roman", "Bold", 2, 89},
        {"TimesNewRomanBoldItalic", "Times New Roman", "Bold Italic", 3, 89},
        {"TimesNewRomanItalic", "Times New Roman", "Italic", 1, 89},
        {"TrebuchetMS", "Trebuchet MS", "Regular", 0, 89},
        {"TrebuchetMSBold", "Trebuchet MS", "Bold", 2, 89},
        {"TrebuchetMSBoldItalic", "Trebuchet MS", "Bold Italic", 3, 89},
        {"TrebuchetMSItalic", "Trebuchet MS", "Italic", 1, 89},
        {"Verdana", "Verdana", "Regular", 0, 89},
        {"VerdanaBold", "Verdana", "Bold", 2, 25},
        {"VerdanaBoldItalic", "Verdana", "Bold Italic", 3, 25},
        {"VerdanaItalic", "Verdana", "Italic", 1, 25},
        {"Zapfino", "Zapfino", "Regular", 1, 25},
        {"_H_AmericanTypewriter", "American Typewriter", "Regular", 0, 25},
        {"_H_Baskerville", "Baskerville", "Regular", 0, 25},
        {"_H_ChalkboardSE", "Chalkboard SE", "Light", 0, 89},
        {"_H_Cochin", "Cochin", "Regular", 0, 91},
        {"_H_Courier", "Courier", "Regular", 0, 25},
        {"_H_Futura", "Futura", "Medium", 0, 25},
        {"_H_Helvetica", "Helvetica", "Regular", 0, 25},
        {"_H_HelveticaNeue", "Helvetica Neue", "Regular", 0, 25},
        {"_H_HelveticaNeueExtras", "Helvetica Neue", "Light", 0, 25},
        {"_H_MarkerFeltThin", "Marker Felt", "Thin", 0, 89},
        {"_H_MarkerFeltWide", "Marker Felt", "Wide", 2, 89},
        {"_H_Noteworthy", "Noteworthy", "Light", 0, 89},
        {"_H_Palatino", "Palatino", "Regular", 0, 89},
        {"_H_SnellRoundhand", "Snell Roundhand", "Regular", 0, 89},
        {"_H__PO_Bodoni-Ornaments", "Bodoni Ornaments", "Regular", 0, 25},
        {"_H__PO_Bodoni72-Book-SmallCaps", "Bodoni 72 Smallcaps", "Book", 0, 25},
        {"_H__PO_Bodoni72-OldStyle", "Bodoni 72 Oldstyle", "Book", 0, 25},
        {"_H__PO_Bodoni72", "Bodoni 72", "Book", 0, 25},
        {"_H__PO_BradleyHand-Bold", "Bradley Hand", "Bold", 0, 25},
        {"_H__PO_Didot", "Didot", "Regular", 0, 25},
        {"_H__PO_GillSans", "Gill Sans", "Regular", 0, 25},
        {"_H__PO_HoeflerText", "Hoefler Text", "Regular", 0, 25},
        {"_H__PO_Optima", "Optima", "Regular", 0, 25},
        {"_H__PO_PartyLET", "Party LET", "Plain", 0, 25},
        {"_H__PO_ZapfDingbats", "Zapf Dingbats", "Regular", 0, 25},
        {"_PO_AcademyEngraved", "Academy Engraved LET", "Plain", 0, 25},
        {"_PO_Chalkduster", "Chalkduster", "Regular", 0, 89},
        {"_PO_Copperplate", "Copperplate", "Regular", 0, 25},
        {"_PO_HiraginoMinchoProNW3", "Hiragino Mincho ProN", "W3", 0, 57},
        {"_PO_HiraginoMinchoProNW6", "Hiragino Mincho ProN", "W6", 2, 57},
        {"_PO_Papyrus", "Papyrus", "Regular", 0, 25},
        {"AcademyEngraved", "Academy Engraved LET", "Plain", 0, 25},
        {"Chalkduster", "Chalkduster", "Regular", 0, 89},
        {"Copperplate", "Copperplate", "Regular", 0, 25},
        {"EuphemiaCAS", "Euphemia UCAS", "Regular", 0, 25},
        {"HiraginoMinchoProNW3", "Hiragino Mincho ProN", "W3", 0, 57},
        {"HiraginoMinchoProNW6", "Hiragino Mincho ProN", "W6", 2, 57},
        {"Papyrus", "Papyrus", "Regular", 0, 25},
        {"STFangsongCore", ".STFangsongCore", "Regular", 0, 57},
        {"STKaitiCore", ".STKaitiCore", "Regular", 0, 57},
        {"STSongCore", ".STSongCore", "Regular", 0, 57},
        {"_H_Bodoni-Ornaments", "Bodoni Ornaments", "Regular", 0, 25},
        {"_H_Bodoni72-Book-SmallCaps", "Bodoni 72 Smallcaps", "Book", 0, 25},
        {"_H_Bodoni72-OldStyle", "Bodoni 72 Oldstyle", "Book", 0, 25},
        {"_H_Bodoni72", "Bodoni 72", "Book", 0, 25},
        {"_H_BradleyHand-Bold", "Bradley Hand", "Bold", 0, 25},
        {"_H_Didot", "Didot", "Regular", 0, 25},
        {"_H_GillSans", "Gill Sans", "Regular", 0, 25},
        {"_H_HoeflerText", "Hoefler Text", "Regular", 0, 25},
        {"_H_Marion", "Marion", "Regular", 0, 89},
        {"_H_Optima", "Optima", "Regular", 0, 25},
        {"_H_PartyLET", "Party LET", "Plain", 0, 25},
        {"_H_ZapfDingbats", "Zapf Dingbats", "Regular", 0, 25},
        {"AppleColorEmoji@2x", "Apple Color Emoji", "Regular", 0, 57},
        {"AppleSDGothicNeoBold", "Apple SD Gothic Neo", "Bold", 0, 57},
        {"AppleSDGothicNeoMedium", "Apple SD Gothic Neo", "Medium", 0, 57},
        {"Symbol", "Symbol", "Regular", 0, 27},
        {"_H_Avenir", "Avenir", "Book", 0, 89},
        {"_H_AvenirNext", "Avenir Next", "Bold", 2, 89},
        {"_H_AvenirNextCondensed", "Avenir Next Condensed", "Bold", 2, 89},
    };
    for (const Row& row : rows)
    {
        FontFileInfo info;
        // Stops at the first name that is not found, since the fields would then mean nothing. The
        // comparisons below carry on, and they print the base name because the row would not be
        // known otherwise.
        ASSERT_TRUE(LookupKnownFontFile(row.baseName, info)) << row.baseName;
        EXPECT_EQ(info.family, row.family) << row.baseName;
        EXPECT_EQ(info.styleName, row.styleName) << row.baseName;
        EXPECT_EQ(info.styleFlags, row.styleFlags) << row.baseName;
        EXPECT_EQ(info.faceFlags, row.faceFlags) << row.baseName;
    }
    // Counts the rows written above, so a row added or dropped means changing this number too.
    EXPECT_EQ(std::size(rows), 117u);
}

TEST_F(SystemFontsTests, AFolderThatCannotBeOpenedGivesAnEmptyMap)
{
    // SetUp has already initialised the fonts with the good folder, so that is undone before the
    // folders change. The second initialisation is matched by the cleanup in TearDown.
    CleanupDynamicFonts();
    SetFontFolders({m_Folder.Path("missing")});
    InitializeDynamicFonts();
    EXPECT_TRUE(GetSystemFontMap().empty());
}

// The fonts bundled beside the tests: "Arial" in four styles from DejaVu Sans, and the first Japanese fallback
// family from IPA Gothic, found by the names of the device's files.
class FontFaceSearchTests : public testing::Test
{
protected:
    void SetUp() override { InitializeDynamicFonts(); }
    void TearDown() override { CleanupDynamicFonts(); }

    // Returns the width of the glyph's bitmap at size 40, not its advance. Rendering also opens
    // and caches the faces it needs, so some tests call this only for that effect before they ask
    // HasCachedFace. EXPECT_TRUE is used because the ASSERT macros cannot be used in a function
    // that returns a value.
    static int InkWidth(FontFaces& faces, char32_t ch, int style)
    {
        RenderedGlyph glyph;
        EXPECT_TRUE(faces.RenderGlyph(ch, 40, style, 4096, glyph));
        return glyph.width;
    }
};

TEST_F(FontFaceSearchTests, TheDeviceFontsAreTheBundledOnesFirst)
{
    const std::vector<std::string> folders = GetFontFolders();
    ASSERT_FALSE(folders.empty());
    EXPECT_TRUE(folders.front().ends_with("/Data/Fonts"));
    EXPECT_NE(std::find(folders.begin(), folders.end(), "/System/Library/Fonts/Cache"), folders.end());
    EXPECT_NE(std::find(folders.begin(), folders.end(), "/usr/share/fonts/truetype/dejavu"), folders.end())
        << "the system's folders come with the folders below them";
    // The map was built from the default folders here, and the bundled files are found under the
    // table's names. Style 3 is bold and italic together.
    EXPECT_EQ(Location("Arial", 3), "ArialBoldItalic.ttf:0");
    EXPECT_EQ(Location("Hiragino Kaku Gothic ProN", 0), "HiraginoKakuGothicProNW3.ttf:0");
}

TEST_F(FontFaceSearchTests, AStyledFileIsUsedWhereThereIsOneAndTheStyleIsMadeWhereThereIsNone)
{
    FontFaces arial;
    arial.SetFontNames({"Arial"});
    const int plain = InkWidth(arial, U'H', FontStyle::kNormal);
    const int bold = InkWidth(arial, U'H', FontStyle::kBold);
    bool opened = false;
    // The call tells whether there is a cache entry, and opened tells whether that entry has a
    // usable face. The two are checked separately, and only after the bold glyph has been
    // rendered, because rendering is what fills the cache.
    EXPECT_TRUE(arial.HasCachedFace({"Arial", FontStyle::kBold}, &opened));
    EXPECT_TRUE(opened) << "the bold file";
    EXPECT_GT(bold, plain);
    EXPECT_LT(bold, plain * 5 / 4) << "the bold face's own glyph, not one stretched by a quarter";

    FontFaces named;
    named.SetFontNames({"Arial Bold Italic"});
    // The width is not needed, only the search that the rendering sets off. The style asked for is
    // plain, so bold and italic can come from nowhere but the words in the name.
    InkWidth(named, U'H', FontStyle::kNormal);
    EXPECT_FALSE(named.HasCachedFace({"Arial Bold Italic", 0})) << "no family has the whole name";
    EXPECT_TRUE(named.HasCachedFace({"Arial", FontStyle::kBold | FontStyle::kItalic}, &opened));
    EXPECT_TRUE(opened) << "the style words of the name lead to the styled file";

    FontFaces japanese;
    japanese.SetFontNames({"Hiragino Kaku Gothic ProN"});
    const int regular = InkWidth(japanese, U'田', FontStyle::kNormal);
    const int stretched = InkWidth(japanese, U'田', FontStyle::kBold);
    EXPECT_FALSE(japanese.HasCachedFace({"Hiragino Kaku Gothic ProN", FontStyle::kBold}))
        << "the device has no bold face of the family";
    // With a plain width of 36 pixels the stretched one should be 45. The tolerance of two pixels
    // covers the rounding of both bitmaps to whole pixels.
    EXPECT_NEAR(stretched, regular * 1.25, 2.0) << "so the plain face is stretched by a quarter";
    const int slanted = InkWidth(japanese, U'田', FontStyle::kItalic);
    // Only a loose lower bound, because InkWidth does not return the height that the slant depends
    // on. A width of 36 gives a limit of 39. The exact amount is checked at a larger size in
    // MadeStylesWidenAndSlantByAQuarter.
    EXPECT_GT(slanted, regular * 11 / 10) << "and slanted by a quarter of its height for italics";
}

TEST_F(FontFaceSearchTests, OwnBoldBytesServeTheBoldAndThePlainStyleOfTheirFamily)
{
    FontFaces faces;
    const std::string bytes = ReadFile(std::string(kDejaVuFolder) + "DejaVuSans-Bold.ttf");
    std::string family;
    ASSERT_TRUE(faces.SetFontData({bytes.begin(), bytes.end()}, &family));
    EXPECT_EQ(family, "DejaVu Sans");
    bool opened = false;
    // The right side of && is evaluated after the call, so it reads the value that the call has
    // just stored.
    EXPECT_TRUE(faces.HasCachedFace({"DejaVu Sans", FontStyle::kBold}, &opened) && opened);
    EXPECT_TRUE(faces.HasCachedFace({"DejaVu Sans", FontStyle::kNormal}, &opened) && opened);

    // Loading the bytes does not choose them for drawing; the family must also be among the names
    // to search. Equal widths below then mean that both styles use the one bold face and that no
    // stretch is added.
    faces.SetFontNames({family});
    const int plain = InkWidth(faces, U'H', FontStyle::kNormal);
    EXPECT_EQ(InkWidth(faces, U'H', FontStyle::kBold), plain) << "the bold face is not made bolder";

    // Two bytes that are no font: the call is refused, yet the faces of the earlier bytes are gone
    // all the same. A failed load does not leave the previous font in place.
    ASSERT_FALSE(faces.SetFontData({'n', 'o'}));
    EXPECT_FALSE(faces.HasCachedFace({"DejaVu Sans", FontStyle::kBold})) << "the faces of the old bytes are closed";
}

TEST_F(FontFaceSearchTests, RenderingModesChooseHintingAndMonochrome)
{
    FontFaces arial;
    arial.SetFontNames({"Arial"});
    arial.SetRenderingMode(2);
    RenderedGlyph glyph;
    ASSERT_TRUE(arial.RenderGlyph(U'S', 30, FontStyle::kNormal, 4096, glyph));
    EXPECT_TRUE(
        std::all_of(glyph.pixels.begin(), glyph.pixels.end(), [](std::uint8_t b) { return b == 0 || b == 255; }));
    // Needed beside the check above, which would also pass for a bitmap that is empty or entirely
    // zero.
    EXPECT_NE(std::find(glyph.pixels.begin(), glyph.pixels.end(), 255), glyph.pixels.end());

    // The same object is used again, so a new mode has to take effect on the next glyph even
    // though the face is already open.
    arial.SetRenderingMode(0);
    ASSERT_TRUE(arial.RenderGlyph(U'S', 30, FontStyle::kNormal, 4096, glyph));
    EXPECT_TRUE(std::any_of(glyph.pixels.begin(), glyph.pixels.end(), [](std::uint8_t b) { return b > 0 && b < 255; }))
        << "smooth";

    arial.SetRenderingMode(9);
    // Capturing starts after the mode has been set, so the one expected message is logged by
    // rendering. An unknown mode is reported there and does not make the rendering fail.
    LogCapture log;
    ASSERT_TRUE(arial.RenderGlyph(U'S', 30, FontStyle::kNormal, 4096, glyph));
    EXPECT_THAT(log.Errors(), ElementsAre("Unknown font rendering mode."));
    EXPECT_GT(glyph.width, 0) << "and it renders unhinted";
}

// A style the face lacks is made by a transform: bold widens the glyph by a quarter, italic slants it by a quarter of
// its height. Large enough that a pixel of rounding is far smaller than the difference of a wrong factor.
TEST_F(FontFaceSearchTests, MadeStylesWidenAndSlantByAQuarter)
{
    FontFaces japanese;
    japanese.SetFontNames({"Hiragino Kaku Gothic ProN"});
    RenderedGlyph regular;
    RenderedGlyph bold;
    RenderedGlyph italic;
    ASSERT_TRUE(japanese.RenderGlyph(U'田', 120, FontStyle::kNormal, 4096, regular));
    ASSERT_TRUE(japanese.RenderGlyph(U'田', 120, FontStyle::kBold, 4096, bold));
    ASSERT_TRUE(japanese.RenderGlyph(U'田', 120, FontStyle::kItalic, 4096, italic));
    // At 120 pixels a width of about 110 should become 137.5, and a factor of 1.2 would give 132,
    // well outside the tolerance. At size 40 the same mistake would turn 45 into 43.2 and pass.
    EXPECT_NEAR(bold.width, regular.width * 1.25, 2.0);
    // The slant moves the top sideways against the bottom by a quarter of the height: 110 wide and
    // 108 high gives 110 + 27 = 137. It moves pixels only horizontally, so the number of rows must
    // stay the same.
    EXPECT_NEAR(italic.width, regular.width + regular.rows * 0.25, 2.0);
    EXPECT_EQ(italic.rows, regular.rows);
}

// An italic face of the font's own bytes serves its plain style too, and is never slanted further.
TEST_F(FontFaceSearchTests, OwnItalicBytesAreNotSlantedAgain)
{
    FontFaces faces;
    const std::string bytes = ReadFile(std::string(kDejaVuFolder) + "DejaVuSans-Oblique.ttf");
    std::string family;
    ASSERT_TRUE(faces.SetFontData({bytes.begin(), bytes.end()}, &family));
    faces.SetFontNames({family});
    // A second slant would make the italic glyph wider than the plain one. The widths agree only
    // if both styles draw the same face unchanged.
    EXPECT_EQ(InkWidth(faces, U'H', FontStyle::kItalic), InkWidth(faces, U'H', FontStyle::kNormal));
}

// A glyph's metrics at a size: the em is the size in pixels, the advance is rounded to whole pixels, and the quad
// starts at the glyph's own left bearing and top. "H" stands on the baseline.
TEST_F(FontFaceSearchTests, AGlyphIsMeasuredAtItsSizeInWholePixels)
{
    // Asks FreeType directly for the width of a space in font units, so the expected advance does
    // not depend on the code under test.
    const std::string path = std::string(kDejaVuFolder) + "DejaVuSans.ttf";
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(GetFreeTypeLibrary(), path.c_str(), 0, &face), 0);
    FT_Fixed units = 0;
    ASSERT_EQ(FT_Get_Advance(face, FT_Get_Char_Index(face, ' '), FT_LOAD_NO_SCALE, &units), 0);
    // Read before the face is closed, because the face's memory is released with it.
    const double em = face->units_per_EM;
    FT_Done_Face(face);

    FontFaces faces;
    faces.SetFontNames({"DejaVu Sans"});
    RenderedGlyph glyph;
    ASSERT_TRUE(faces.RenderGlyph(U' ', 100, FontStyle::kNormal, 4096, glyph));
    // Adding a half and rounding down gives the nearest whole pixel: 651 units in an em of 2048 at
    // size 100 are 31.79, which becomes 32. Both sides are whole numbers, so an exact comparison
    // is sound.
    EXPECT_EQ(glyph.advance, std::floor(static_cast<double>(units) * 100.0 / em + 0.5));
    ASSERT_TRUE(faces.RenderGlyph(U'H', 40, FontStyle::kNormal, 4096, glyph));
    EXPECT_GT(glyph.vert.x, 0.0f) << "a left bearing";
    // The top is measured upwards from the baseline and the height is negative, so the quad runs
    // downwards. For an "H" of 30 rows it starts at 30 and ends at 30 - 30 = 0, on the baseline.
    EXPECT_EQ(glyph.vert.y, static_cast<float>(glyph.rows));
    EXPECT_EQ(glyph.vert.height, -static_cast<float>(glyph.rows));
}

// Hinting: mode 1 hints, modes 0 and 3 do not.
TEST_F(FontFaceSearchTests, OnlyTheHintedModeHints)
{
    FontFaces arial;
    arial.SetFontNames({"Arial"});
    // Indexed by mode. Entry 2 stays empty, because the monochrome mode is covered by
    // RenderingModesChooseHintingAndMonochrome.
    std::vector<std::uint8_t> pixels[4];
    for (int mode : {0, 1, 3})
    {
        arial.SetRenderingMode(mode);
        RenderedGlyph glyph;
        ASSERT_TRUE(arial.RenderGlyph(U'S', 13, FontStyle::kNormal, 4096, glyph));
        pixels[mode] = glyph.pixels;
    }
    // The buffers are compared whole, so a single different pixel counts. Mode 3 has to match mode
    // 0 exactly, while mode 1 must differ from it somewhere.
    EXPECT_EQ(pixels[3], pixels[0]);
    EXPECT_NE(pixels[1], pixels[0]);
}

TEST_F(FontFaceSearchTests, ASpaceHasAnAdvanceAndNoPixels)
{
    FontFaces arial;
    arial.SetFontNames({"Arial"});
    RenderedGlyph glyph;
    ASSERT_TRUE(arial.RenderGlyph(U' ', 30, FontStyle::kNormal, 4096, glyph));
    // A blank glyph is a success with an empty bitmap, and text layout still needs its advance.
    // That differs from the last case, a private use character for which the search finds no face
    // and RenderGlyph returns false.
    EXPECT_TRUE(glyph.pixels.empty());
    EXPECT_GT(glyph.advance, 0.0f);
    EXPECT_FALSE(arial.RenderGlyph(U'\U0010FFFD', 30, FontStyle::kNormal, 4096, glyph))
        << "no face of the device has it";
}
} // namespace
