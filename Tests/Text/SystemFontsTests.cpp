#include "Platform/FontFolders.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Text/DynamicFonts.h"
#include "Text/FontFaces.h"
#include "Text/SystemFonts.h"
#include "Tools/Builder/FontPackageFiles.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
using testing::ElementsAre;

constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file name and face of a family and style in the map.
std::string Location(const std::string& family, unsigned style)
{
    const SystemFontLocation* location = FindSystemFont({family, style});
    if (location == nullptr)
        return "none";
    return std::filesystem::path(location->path).filename().string() + ":" + std::to_string(location->faceIndex);
}

// A font collection of the given font files: the collection header, each font's table directory with its offsets
// moved, then every table, aligned to four bytes.
std::string MakeFontCollection(const std::vector<std::string>& fonts)
{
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
    const std::size_t headSize = head.size() + 4 * fonts.size();
    std::size_t directories = 0;
    for (const std::string& font : fonts)
        directories += 12 + 16 * read16(font, 4);
    const std::size_t firstTable = headSize + directories;
    std::string tableDirectories;
    std::string tables;
    for (const std::string& font : fonts)
    {
        put32(head, static_cast<std::uint32_t>(headSize + tableDirectories.size()));
        const std::uint32_t count = read16(font, 4);
        tableDirectories += font.substr(0, 12);
        for (std::uint32_t t = 0; t < count; ++t)
        {
            const std::size_t record = 12 + 16 * t;
            const std::uint32_t offset = read32(font, record + 8);
            const std::uint32_t length = read32(font, record + 12);
            tableDirectories += font.substr(record, 8);
            put32(tableDirectories, static_cast<std::uint32_t>(firstTable + tables.size()));
            put32(tableDirectories, length);
            tables += font.substr(offset, length);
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
    void SetUp() override
    {
        const std::string notAFont = "not a font";
        m_Folder.Write("ArialBold.ttf", notAFont);
        m_Folder.Write("GeezaPro.ttf", notAFont);
        m_Folder.Write("GeezaProBold.ttf", notAFont);
        m_Folder.Write("arial.TTF", ReadFile(std::string(kDejaVuFolder) + "DejaVuSerif.ttf"));
        // Two files of the family in one style: "Condensed Bold" is not the plain name, "Bold" is.
        m_Folder.Write("b-condensed.ttf", ReadFile(std::string(kDejaVuFolder) + "DejaVuSansCondensed-Bold.ttf"));
        m_Folder.Write("c-bold.otf", ReadFile(std::string(kDejaVuFolder) + "DejaVuSans-Bold.ttf"));
        // Neither "Book" nor "ExtraLight" is the plain name: the first stays.
        m_Folder.Write("d-book.ttf", ReadFile(std::string(kDejaVuFolder) + "DejaVuSans.ttf"));
        m_Folder.Write("e-light.dfont", ReadFile(std::string(kDejaVuFolder) + "DejaVuSans-ExtraLight.ttf"));
        m_Folder.Write("f-collection.ttc",
                       MakeFontCollection({ReadFile(std::string(kDejaVuFolder) + "DejaVuSansMono.ttf"),
                                           ReadFile(std::string(kDejaVuFolder) + "DejaVuSerif-Italic.ttf"),
                                           ReadFile(std::string(kDejaVuFolder) + "DejaVuSansMono-Bold.ttf")}));
        m_Folder.Write("sans.fon", ReadFile(std::string(kDejaVuFolder) + "DejaVuSansMono.ttf"));
        m_Folder.Write("sans.pfb", ReadFile(std::string(kDejaVuFolder) + "DejaVuSansMono.ttf"));
        m_Folder.Write("below/Verdana.ttf", notAFont);
        SetFontFolders({m_Folder.Path()});
        InitializeDynamicFonts();
    }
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
    EXPECT_THAT(names, ElementsAre("ArialBold.ttf", "GeezaPro.ttf", "GeezaProBold.ttf", "arial.TTF", "b-condensed.ttf",
                                   "c-bold.otf", "d-book.ttf", "e-light.dfont", "f-collection.ttc"))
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
    EXPECT_EQ(GetSystemFontMap().size(), 8u);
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
    EXPECT_FALSE(GetFontFileInfo(m_Folder.Path("below/Verdana.ttf") + ".missing", 0, count, info));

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

TEST_F(SystemFontsTests, AFolderThatCannotBeOpenedGivesAnEmptyMap)
{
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
    EXPECT_TRUE(arial.HasCachedFace({"Arial", FontStyle::kBold}, &opened));
    EXPECT_TRUE(opened) << "the bold file";
    EXPECT_GT(bold, plain);
    EXPECT_LT(bold, plain * 5 / 4) << "the bold face's own glyph, not one stretched by a quarter";

    FontFaces named;
    named.SetFontNames({"Arial Bold Italic"});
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
    EXPECT_NEAR(stretched, regular * 1.25, 2.0) << "so the plain face is stretched by a quarter";
    const int slanted = InkWidth(japanese, U'田', FontStyle::kItalic);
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
    EXPECT_TRUE(faces.HasCachedFace({"DejaVu Sans", FontStyle::kBold}, &opened) && opened);
    EXPECT_TRUE(faces.HasCachedFace({"DejaVu Sans", FontStyle::kNormal}, &opened) && opened);

    faces.SetFontNames({family});
    const int plain = InkWidth(faces, U'H', FontStyle::kNormal);
    EXPECT_EQ(InkWidth(faces, U'H', FontStyle::kBold), plain) << "the bold face is not made bolder";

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
    EXPECT_NE(std::find(glyph.pixels.begin(), glyph.pixels.end(), 255), glyph.pixels.end());

    arial.SetRenderingMode(0);
    ASSERT_TRUE(arial.RenderGlyph(U'S', 30, FontStyle::kNormal, 4096, glyph));
    EXPECT_TRUE(std::any_of(glyph.pixels.begin(), glyph.pixels.end(), [](std::uint8_t b) { return b > 0 && b < 255; }))
        << "smooth";

    arial.SetRenderingMode(9);
    LogCapture log;
    ASSERT_TRUE(arial.RenderGlyph(U'S', 30, FontStyle::kNormal, 4096, glyph));
    EXPECT_THAT(log.Errors(), ElementsAre("Unknown font rendering mode."));
    EXPECT_GT(glyph.width, 0) << "and it renders unhinted";
}

TEST_F(FontFaceSearchTests, ASpaceHasAnAdvanceAndNoPixels)
{
    FontFaces arial;
    arial.SetFontNames({"Arial"});
    RenderedGlyph glyph;
    ASSERT_TRUE(arial.RenderGlyph(U' ', 30, FontStyle::kNormal, 4096, glyph));
    EXPECT_TRUE(glyph.pixels.empty());
    EXPECT_GT(glyph.advance, 0.0f);
    EXPECT_FALSE(arial.RenderGlyph(U'\U0010FFFD', 30, FontStyle::kNormal, 4096, glyph))
        << "no face of the device has it";
}
} // namespace
