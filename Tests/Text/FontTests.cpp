#include "Graphics/GraphicsClasses.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/Shader.h"
#include "Graphics/Textures/Texture2D.h"
#include "Objects/Transfer/MemoryCacheReader.h"
#include "Objects/Transfer/MemoryCacheWriter.h"
#include "Objects/Transfer/SerializedState.h"
#include "Objects/Transfer/Transfers.h"
#include "Platform/FontFolders.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/ObjectTest.h"
#include "Text/Font.h"
#include "Text/FontFaces.h"
#include "Text/TextFont.h"
#include "Text/TextMeshGenerator.h"
#include "Tools/Builder/FontPackageFiles.h"

#include <gmock/gmock.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Little-endian values one after the other, as the binary transfers store them.
struct Writer
{
    Bytes bytes;
    Writer& Int(std::int32_t v) { return Raw(&v, 4); }
    Writer& Float(float v) { return Raw(&v, 4); }
    Writer& Str(std::string_view s)
    {
        Int(static_cast<std::int32_t>(s.size()));
        Raw(s.data(), s.size());
        return Align();
    }
    // A null reference: file index and path ID.
    Writer& PPtr0() { return Int(0).Int(0); }
    Writer& Raw(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
        return *this;
    }
    Writer& Align()
    {
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        return *this;
    }
};

// The stored spacing, and references by instance ID as a transfer without file conversion stores them.
struct StoredFontParts
{
    std::int32_t spacing = -3;
    std::int32_t padding = -1;
    std::int32_t material = 0;
    std::int32_t texture = 0;
    std::vector<std::int32_t> fallbacks;
    std::int32_t defaultStyle = 0;
};

// A dynamic font with the four bytes "abcd" of font data, the names "Arial" and "IPAGothic", and `fontDataCount` as
// the stored byte count of the data.
Bytes HandMadeDynamicFont(std::int32_t fontDataCount = 4, float fontSize = 12.7f, const StoredFontParts& refs = {})
{
    Writer w;
    w.Str("Title").Int(0).Float(1.0f).Float(28.0f).Int(refs.spacing).Int(refs.padding).Int(Font::kDynamicConvertCase);
    w.Int(refs.material).Int(0);
    w.Int(0); // no glyphs
    w.Int(refs.texture).Int(0);
    w.Int(1).Raw("\x41\x00\x56\x00", 4).Float(-1.5f); // kerning pair A, V
    w.Float(0.1f);
    w.Int(fontDataCount).Raw("abcd", 4).Align();
    w.Float(fontSize).Float(11.0f).Int(refs.defaultStyle);
    w.Int(2).Str("Arial").Str("IPAGothic");
    w.Int(static_cast<std::int32_t>(refs.fallbacks.size()));
    for (const std::int32_t fallback : refs.fallbacks)
        w.Int(fallback).Int(0);
    w.Align();
    w.Int(1);
    return w.bytes;
}

class FontTests : public ObjectTest
{
protected:
    void RegisterTestClasses() override { RegisterTextClasses(); }

    static Bytes Write(Font& font)
    {
        dynamic_array<std::uint8_t> buffer;
        MemoryCacheWriter sink(buffer);
        BinaryWriteTransfer transfer(sink, kNoTransferFlags);
        font.TransferWrite(transfer);
        transfer.FinishWriting();
        return Bytes(buffer.begin(), buffer.end());
    }

    static void Read(Font& font, const Bytes& bytes)
    {
        MemoryCacheReader source({bytes.data(), bytes.size()});
        BinaryReadTransfer transfer(source, 0, bytes.size(), kNoTransferFlags);
        font.TransferRead(transfer);
        transfer.End();
    }
};

TEST_F(FontTests, AStoredDynamicFontReadsAndWritesInFieldOrder)
{
    Font* font = CreateObject<Font>();
    Read(*font, HandMadeDynamicFont());
    EXPECT_TRUE(font->IsDynamic());
    EXPECT_EQ(font->GetFontSize(), 12) << "12.7 is truncated";
    EXPECT_EQ(font->GetAscent(), 11.0f);
    EXPECT_EQ(font->GetLineSpacing(), 28.0f);
    EXPECT_EQ(font->GetCharacterSpacing(), 0) << "stored negatives are 0";
    EXPECT_EQ(font->GetCharacterPadding(), 0);
    EXPECT_EQ(std::string(font->GetFontData().begin(), font->GetFontData().end()), "abcd");
    EXPECT_THAT(font->GetFontNames(), testing::ElementsAre("Arial", "IPAGothic"));
    ASSERT_EQ(font->GetKerningValues().size(), 1u);
    EXPECT_EQ(font->GetKerningValues()[0].first, (std::pair<std::uint16_t, std::uint16_t>(0x41, 0x56)));

    // Written back with its glyph table left out, the stored spacing as it was, the size as a whole number.
    font->SetCharacterRects({CharacterInfo{65, Rectf(1, 2, 3, 4), Rectf(5, 6, 7, 8), 9, true}});
    const Bytes written = Write(*font);
    EXPECT_EQ(written, HandMadeDynamicFont(4, 12.0f));
    EXPECT_EQ(font->GetCharacterRects().size(), 1u);

    // Read again, it keeps the glyphs it holds at run time rather than the file's empty table.
    Read(*font, written);
    EXPECT_EQ(font->GetCharacterRects().size(), 1u);
}

TEST_F(FontTests, AStoredDefaultStyleShapesEveryGlyphButNotItsRecord)
{
    float advances[2] = {};
    for (const int style : {FontStyle::kNormal, FontStyle::kBold})
    {
        StoredFontParts parts;
        parts.defaultStyle = style;
        Font* font = CreateObject<Font>();
        Read(*font, HandMadeDynamicFont(4, 24.0f, parts));
        font->OnLoaded(LoadMode::Default);
        ASSERT_TRUE(font->RequestCharactersInTexture(u"W", 0, FontStyle::kNormal, {}));
        const CharacterInfo* w = font->GetCharacterInfo(u'W', 0, FontStyle::kNormal);
        ASSERT_NE(w, nullptr) << "found under the style asked for";
        advances[style] = w->width;
    }
    EXPECT_GT(advances[FontStyle::kBold], advances[FontStyle::kNormal]) << "rendered bold";
}

TEST_F(FontTests, AStaticFontStoresItsGlyphs)
{
    Font* font = CreateObject<Font>();
    font->SetCharacterRects({CharacterInfo{65, Rectf(1, 2, 3, 4), Rectf(5, 6, 7, 8), 9, true}});
    const Bytes written = Write(*font);
    Font* copy = CreateObject<Font>();
    Read(*copy, written);
    ASSERT_EQ(copy->GetCharacterRects().size(), 1u);
    EXPECT_EQ(copy->GetCharacterRects()[0].index, 65u);
    EXPECT_TRUE(copy->GetCharacterRects()[0].flipped);
    EXPECT_FALSE(copy->IsDynamic());
}

// The tree that describes a stored font: its version, the kerning table as a map, and the fields after which the
// stream is padded, though a float and a list of references end on a multiple of 4 by themselves.
TEST_F(FontTests, TheTypeTreeGivesTheVersionTheKerningMapAndThePaddedFields)
{
    Font* font = CreateObject<Font>();
    TypeTree tree;
    BuildTypeTree(*font, tree, kNoTransferFlags);

    EXPECT_EQ(tree.m_Version, 4);
    ASSERT_NE(FindTypeTreeNodeByPath(tree, "m_KerningValues"), nullptr);
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "m_KerningValues")->GetType(), "map");
    std::vector<std::string_view> padded;
    for (const TypeTree& field : tree.m_Children)
    {
        if ((field.m_MetaFlags & kMetaAlignAfter) != 0)
            padded.push_back(field.GetName());
    }
    EXPECT_THAT(padded, testing::ElementsAre("m_PixelScale", "m_FontData", "m_FallbackFonts"));
    // The fields from the texture on are hidden from editing, all but the last.
    std::vector<std::string_view> hidden;
    for (const TypeTree& field : tree.m_Children)
    {
        if ((field.m_MetaFlags & kMetaHidden) != 0)
            hidden.push_back(field.GetName());
    }
    EXPECT_THAT(hidden, testing::ElementsAre("m_Texture", "m_KerningValues", "m_PixelScale", "m_FontData", "m_FontSize",
                                             "m_Ascent", "m_DefaultStyle", "m_FontNames", "m_FallbackFonts"));
}

// Moves every reference to the negative of its instance ID, and notes how each was met.
class NegatingFunctor final : public GenerateIDFunctor
{
public:
    std::int32_t RemapID(std::int32_t instanceID, TransferMetaFlags metaFlags) override
    {
        m_Met.emplace_back(instanceID, metaFlags);
        return -instanceID;
    }

    std::vector<std::pair<std::int32_t, TransferMetaFlags>> m_Met;
};

// The material, the texture and each fallback are the font's references, met in field order; the fallbacks' list is
// stored after its count and padded before the rendering mode.
TEST_F(FontTests, TheMaterialTextureAndFallbacksAreItsReferences)
{
    Font* font = CreateObject<Font>();
    const StoredFontParts parts{.spacing = 2, .padding = 5, .material = 7, .texture = 9, .fallbacks = {11, 13}};
    Read(*font, HandMadeDynamicFont(4, 12.0f, parts));
    EXPECT_EQ(font->GetCharacterSpacing(), 2);
    EXPECT_EQ(font->GetCharacterPadding(), 5);
    EXPECT_THAT(font->GetFallbackFonts(), testing::ElementsAre(PPtr<Font>(11), PPtr<Font>(13)));
    EXPECT_EQ(Write(*font), HandMadeDynamicFont(4, 12.0f, parts));

    NegatingFunctor look;
    IDRemapTransfer collect(look, kNoTransferFlags, /*writeBack=*/false);
    font->TransferRemap(collect);
    EXPECT_THAT(look.m_Met, testing::ElementsAre(testing::Pair(7, kNoMetaFlags), testing::Pair(9, kMetaHidden),
                                                 testing::Pair(11, kMetaHidden), testing::Pair(13, kMetaHidden)));
    EXPECT_EQ(Write(*font), HandMadeDynamicFont(4, 12.0f, parts));

    NegatingFunctor move;
    IDRemapTransfer change(move, kNoTransferFlags, /*writeBack=*/true);
    font->TransferRemap(change);
    EXPECT_EQ(Write(*font), HandMadeDynamicFont(4, 12.0f, {2, 5, -7, -9, {-11, -13}}));
}

TEST_F(FontTests, ACountBeyondTheBytesLeftIsReportedAsCorruption)
{
    for (std::int32_t count : {0x7fffffff, -1, 5000})
    {
        LogCapture log;
        Font* font = CreateObject<Font>();
        Read(*font, HandMadeDynamicFont(count));
        EXPECT_TRUE(log.Contains("is corrupted!")) << count;
        EXPECT_LE(font->GetFontData().size(), 4u);
    }
}
// Bytes that are no font file: the font says so, keeps the names it was stored with and looks for them on the device.
TEST_F(FontTests, FontDataThatIsNoFontIsReportedAndTheStoredNamesStay)
{
    const LogCapture log;
    Font* font = CreateObject<Font>();
    Read(*font, HandMadeDynamicFont());
    font->OnLoaded(LoadMode::Default);
    EXPECT_THAT(log.Errors(), testing::Contains("Failed to load font from memory"));
    EXPECT_THAT(font->GetFontNames(), testing::ElementsAre("Arial", "IPAGothic"));
}
} // namespace

namespace
{
class FontFallbackTests : public ObjectTest
{
protected:
    void RegisterTestClasses() override { RegisterTextClasses(); }
    // A device with no font files: only the fonts' own bytes give faces.
    void SetUp() override
    {
        SetFontFolders({"/nonexistent-font-folder"});
        ObjectTest::SetUp();
    }
    void TearDown() override
    {
        ObjectTest::TearDown();
        SetFontFolders({});
    }

    static Font& MakeDynamicFont(std::vector<char> data, std::vector<std::string> names)
    {
        Font* font = CreateObject<Font>();
        font->ResetDefaults();
        font->SetDynamicFontData(std::move(data), 20, 0.0f, 0.0f, std::move(names));
        return *font;
    }
};

TEST_F(FontFallbackTests, AFallbackFontLendsTheFacesItOpenedUnderTheFamilyAsked)
{
    std::ifstream in(FindFontPackageFile("DejaVu Sans"), std::ios::binary);
    Font& dejaVu = MakeDynamicFont({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, {"DejaVu"});
    dejaVu.OnLoaded(LoadMode::Default);
    EXPECT_THAT(dejaVu.GetFontNames(), testing::ElementsAre("DejaVu Sans", "DejaVu"))
        << "the family of the font's own bytes leads its names";
    Font& alone = MakeDynamicFont({}, {"DejaVu Sans"});
    alone.OnLoaded(LoadMode::Default);
    Font& helped = MakeDynamicFont({}, {"DejaVu Sans"});
    helped.SetFallbackFonts({PPtr<Font>(&dejaVu)});
    helped.OnLoaded(LoadMode::Default);
    Font& otherName = MakeDynamicFont({}, {"DejaVu"});
    otherName.SetFallbackFonts({PPtr<Font>(&dejaVu)});
    otherName.OnLoaded(LoadMode::Default);

    for (Font* font : {&alone, &helped, &otherName})
        ASSERT_TRUE(font->RequestCharactersInTexture(u"x", 0, 0, {}));
    const CharacterInfo* none = alone.GetCharacterInfo(u'x', 0, 0);
    EXPECT_TRUE(none == nullptr || none->vert.width == 0.0f) << "nothing to draw";
    const CharacterInfo* x = helped.GetCharacterInfo(u'x', 0, 0);
    ASSERT_NE(x, nullptr);
    EXPECT_GT(x->vert.width, 5.0f);
    const CharacterInfo* unnamed = otherName.GetCharacterInfo(u'x', 0, 0);
    EXPECT_TRUE(unnamed == nullptr || unnamed->vert.width == 0.0f)
        << "the fallback font opened its face under its family, not under the other names it lists";
}

TEST_F(FontFallbackTests, LayoutTakesTheAscentAndLineSpacingTheFontStores)
{
    std::ifstream in(FindFontPackageFile("DejaVu Sans"), std::ios::binary);
    Font* font = CreateObject<Font>();
    font->ResetDefaults();
    font->SetDynamicFontData({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, 20, 13.0f, 31.0f,
                             {"DejaVu"});
    font->OnLoaded(LoadMode::Default);
    ASSERT_NE(font->GetTextFont(), nullptr);
    EXPECT_EQ(font->GetTextFont()->GetAscent(), 13.0f);
    EXPECT_EQ(font->GetTextFont()->GetLineSpacing(), 31.0f) << "not the faces' own line height";
    ASSERT_TRUE(font->RequestCharactersInTexture(u"H", 0, 0, {}));
    const CharacterInfo* h = font->GetCharacterInfo(u'H', 0, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_NEAR(h->vert.y, 15.0f - 13.0f, 1.0f) << "the glyph's top, 15 pixels over the baseline, less the ascent";
}

// A dynamic font offers every character from the space up; given the names it has, it keeps what it rendered, and
// given new ones it drops it.
TEST_F(FontFallbackTests, ADynamicFontOffersEveryCharacterAndKeepsItsGlyphsUnderTheNamesItHas)
{
    std::ifstream in(FindFontPackageFile("DejaVu Sans"), std::ios::binary);
    Font& font = MakeDynamicFont({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, {"DejaVu"});
    font.OnLoaded(LoadMode::Default);
    EXPECT_TRUE(font.HasCharacter(u' '));
    EXPECT_TRUE(font.HasCharacter(0x4E00)) << "whether or not a face can draw it";
    EXPECT_FALSE(font.HasCharacter(31));

    ASSERT_TRUE(font.RequestCharactersInTexture(u"ab", 0, 0, {}));
    font.SetFontNames(font.GetFontNames());
    EXPECT_NE(font.GetCharacterInfo(u'a', 0, 0), nullptr) << "the same names keep the glyphs";
    font.SetFontNames({"DejaVu Sans", "Other"});
    EXPECT_EQ(font.GetCharacterInfo(u'a', 0, 0), nullptr) << "new names drop them";
}

TEST_F(FontFallbackTests, CharacterRecordsGivenToADynamicFontTakeThePlaceOfThoseRendered)
{
    std::ifstream in(FindFontPackageFile("DejaVu Sans"), std::ios::binary);
    Font& font = MakeDynamicFont({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, {"DejaVu"});
    font.OnLoaded(LoadMode::Default);
    ASSERT_TRUE(font.RequestCharactersInTexture(u"ab", 0, 0, {}));
    ASSERT_NE(font.GetCharacterInfo(u'a', 0, 0), nullptr);

    CharacterInfo given;
    given.index = ~0u;
    given.width = 9.0f;
    CharacterInfo large;
    large.index = u'b';
    large.size = 40;
    large.width = 30.0f;
    font.SetCharacterInfos({given, large});
    EXPECT_EQ(font.GetCharacterInfo(u'a', 0, 0), nullptr) << "what was rendered is gone";
    const CharacterInfo* first = font.GetCharacterInfo(0, 0, 0);
    ASSERT_NE(first, nullptr) << "a record without an index takes its place in the list";
    EXPECT_EQ(first->width, 9.0f);
    const CharacterInfo* b = font.GetCharacterInfo(u'b', 40, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width, 30.0f);
    EXPECT_EQ(font.GetCharacters().size(), 2u);
}
} // namespace

namespace
{
using StaticFontTests = FontTests;

CharacterInfo Glyph(std::uint32_t index, float width)
{
    CharacterInfo info;
    info.index = index;
    info.width = width;
    info.vert = Rectf(0, 0, width - 1, -10);
    info.uv = Rectf(0.1f * static_cast<float>(index % 10), 0, 0.1f, 0.1f);
    return info;
}

// A stored static font of size 12 with one glyph, a: asked at its own size it answers as at size 0 and says
// nothing; asked at another it says so and answers with its own glyph.
TEST_F(StaticFontTests, ItsOwnSizeIsNoOverride)
{
    Writer w;
    w.Str("Static").Int(0).Float(1.0f).Float(14.0f).Int(1).Int(0).Int(0);
    w.PPtr0();
    w.Int(1).Int('a').Float(0).Float(0).Float(0.5f).Float(0.5f).Float(0).Float(0).Float(6).Float(-10).Float(7);
    w.Raw("\x00", 1).Align();
    w.PPtr0();
    w.Int(0);
    w.Float(0.1f);
    w.Int(0);
    w.Float(12.0f).Float(10.0f).Int(0);
    w.Int(0);
    w.Int(0);
    w.Int(0);
    Font* font = CreateObject<Font>();
    Read(*font, w.bytes);
    font->OnLoaded(LoadMode::Default);
    ASSERT_FALSE(font->IsDynamic());
    ASSERT_EQ(font->GetFontSize(), 12);

    const LogCapture log;
    const CharacterInfo* own = font->GetCharacterInfo(u'a', 12, 0);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->width, 7.0f);
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
    EXPECT_EQ(font->GetCharacterInfo(u'a', 30, 0), own);
    EXPECT_THAT(log.Errors(),
                testing::ElementsAre("Font size and style overrides are only supported for dynamic fonts."));
    EXPECT_EQ(font->GetCharacterInfo(u'a', 12, 1), own) << "nor another style";
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(StaticFontTests, AFontFromAPreparedTextureLaysItsTableOut)
{
    Font* font = CreateObject<Font>();
    font->ResetDefaults();
    font->SetCharacterRects({Glyph('a', 10), Glyph('b', 6), Glyph(0x263A, 12)});
    font->SetConvertCase(2);
    font->OnLoaded(LoadMode::Default);
    ASSERT_NE(font->GetTextFont(), nullptr);
    EXPECT_FALSE(font->GetTextFont()->IsDynamic());

    // Folded to lower case: "AB" finds the records of a and b. A code above 255 keeps only its low byte.
    TextMeshSettings settings;
    settings.font = font->GetTextFont();
    const TextMeshGenerator* ab = GetTextMeshGenerator(u"AB", settings, 0);
    ASSERT_NE(ab, nullptr);
    EXPECT_EQ(ab->GetRect().width, 16.0f);
    EXPECT_EQ(ab->GetVertices()[4].x, 10.0f);
    EXPECT_EQ(font->GetCharacterInfo(0x263A, 0, 0), nullptr);

    // A size asked of it is reported once and the text is laid out at its own.
    const LogCapture log;
    settings.fontSize = 30;
    EXPECT_EQ(GetTextMeshGenerator(u"AB", settings, 0), ab);
    EXPECT_THAT(log.Warnings(), testing::IsEmpty()) << "a hit says nothing";
    EXPECT_EQ(GetTextMeshGenerator(u"ba", settings, 0)->GetRect().width, 16.0f);
    EXPECT_THAT(log.Warnings(),
                testing::ElementsAre("Font size and style overrides are only supported for dynamic fonts."));
    ClearTextMeshGeneratorCache();
}
} // namespace

namespace
{
// With the texture classes, for fonts that measure their glyphs by their texture.
class StoredStaticFontTests : public FontTests
{
protected:
    void RegisterTestClasses() override
    {
        RegisterGraphicsClasses();
        RegisterTextClasses();
    }
};

// A stored static font of size 12 with the given start offset, case rule, line spacing, pixel scale and glyphs
// (index and advance each).
Bytes StoredStaticFont(std::int32_t asciiStartOffset, std::int32_t convertCase, float lineSpacing, float pixelScale,
                       const std::vector<std::pair<std::uint32_t, float>>& glyphs)
{
    Writer w;
    w.Str("Static").Int(asciiStartOffset).Float(1.0f).Float(lineSpacing).Int(1).Int(0).Int(convertCase);
    w.PPtr0();
    w.Int(static_cast<std::int32_t>(glyphs.size()));
    for (const auto& [index, width] : glyphs)
    {
        w.Int(static_cast<std::int32_t>(index)).Float(0).Float(0).Float(0.1f).Float(0.1f);
        w.Float(0).Float(0).Float(6).Float(-10).Float(width);
        w.Raw("\x00", 1).Align();
    }
    w.PPtr0();
    w.Int(0);
    w.Float(pixelScale);
    w.Int(0);
    w.Float(12.0f).Float(10.0f).Int(0);
    w.Int(0);
    w.Int(0);
    w.Int(0);
    return w.bytes;
}

// Inside the first 256 indices the last of two equal records answers, beyond them the first; a record stored
// without an index takes its place in the list.
TEST_F(StoredStaticFontTests, TwinRecordsAndRecordsWithoutAnIndex)
{
    Font* font = CreateObject<Font>();
    Read(*font, StoredStaticFont(0, 0, 14.0f, 0.1f, {{'b', 6}, {'b', 7}, {300, 8}, {300, 9}, {~0u, 5}}));
    font->OnLoaded(LoadMode::Default);
    const struct
    {
        std::uint32_t ch;
        float width;
    } lookups[] = {{'b', 7}, {300, 8}, {4, 5}};
    for (const auto& lookup : lookups)
    {
        const CharacterInfo* info = font->GetCharacterInfo(lookup.ch, 0, 0);
        ASSERT_NE(info, nullptr) << lookup.ch;
        EXPECT_EQ(info->width, lookup.width) << lookup.ch;
    }
    EXPECT_EQ(font->GetCharacters()[4].index, 4u);
}

// The start offset comes off every code, after the case rule has folded its low byte.
TEST_F(StoredStaticFontTests, CodesFoldTheirCaseAndLoseTheStartOffset)
{
    struct Case
    {
        std::int32_t convertCase;
        std::uint32_t asked;
        bool found;
    };
    const Case cases[] = {{1, 'a', true}, {1, 'A', true}, {0, 'a', false}, {0, 'A', true}, {2, 'A', false}};
    for (const Case& c : cases)
    {
        Font* font = CreateObject<Font>();
        // 'A' less the offset of 32.
        Read(*font, StoredStaticFont(32, c.convertCase, 14.0f, 0.1f, {{'A' - 32, 10}}));
        font->OnLoaded(LoadMode::Default);
        EXPECT_EQ(font->GetCharacterInfo(c.asked, 0, 0) != nullptr, c.found)
            << "case rule " << c.convertCase << ", asked " << static_cast<char>(c.asked);
    }
}

// An old font measured in texture units: a pixel scale of -16 over a texture 256 wide makes every glyph 16 pixels
// square and multiplies the advances and the line spacing by 16.
TEST_F(StoredStaticFontTests, AnOldFontsTextureUnitsBecomePixels)
{
    Font* font = CreateObject<Font>();
    Read(*font, StoredStaticFont(0, 0, 0.5f, -16.0f, {{'a', 0.25f}}));
    auto* texture = CreateObject<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(256, 4, kTexFormatAlpha8, 0, 1));
    font->SetTexture(texture);
    font->OnLoaded(LoadMode::Default);
    EXPECT_EQ(font->GetPixelScale(), 0.0625f);
    EXPECT_EQ(font->GetLineSpacing(), 8.0f);
    const CharacterInfo* a = font->GetCharacterInfo('a', 0, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, 4.0f);
    EXPECT_EQ(a->vert, Rectf(0, 0, 16, -16));
}

// An old font without a texture of its own measures its units by its material's page.
TEST_F(StoredStaticFontTests, AnOldFontMeasuresByItsMaterialsPage)
{
    Shader* shader = CreateObject<Shader>();
    shader->ResetDefaults();
    shader->SetScriptText(R"(Shader "Page" {
    Properties { _MainTex ("Page", 2D) = "white" {} }
    SubShader { Pass { SetTexture [_MainTex] { combine texture } } }
})",
                          false);
    Material* material = Material::CreateMaterial(*shader, HideFlags::None);
    auto* texture = CreateObject<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(128, 4, kTexFormatAlpha8, 0, 1));
    material->SetTexture(Fenwright::FastPropertyName::Init("_MainTex"), texture->GetInstanceID());
    Font* font = CreateObject<Font>();
    Read(*font, StoredStaticFont(0, 0, 0.5f, -16.0f, {{'a', 0.25f}}));
    font->SetDefaultMaterial(material);
    font->OnLoaded(LoadMode::Default);
    EXPECT_EQ(font->GetPixelScale(), 0.125f) << "16 over the page's 128";
    const CharacterInfo* a = font->GetCharacterInfo('a', 0, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->vert, Rectf(0, 0, 8, -8));
}

// An old font with no texture to measure its units by keeps a scale of 1.
TEST_F(StoredStaticFontTests, AnOldFontWithoutATextureKeepsItsUnits)
{
    Font* bare = CreateObject<Font>();
    Read(*bare, StoredStaticFont(0, 0, 0.5f, -16.0f, {{'a', 0.25f}}));
    bare->OnLoaded(LoadMode::Default);
    EXPECT_EQ(bare->GetPixelScale(), 1.0f);
    EXPECT_EQ(bare->GetLineSpacing(), 0.5f);
    const CharacterInfo* a = bare->GetCharacterInfo('a', 0, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, 0.25f);
    EXPECT_EQ(a->vert, Rectf(0, 0, 1, -1));
}

// Names belong to dynamic fonts: a static font refuses them, a dynamic one stored without any searches "Arial".
TEST_F(StoredStaticFontTests, NamesAreForDynamicFontsWhichFallBackToArial)
{
    Font* font = CreateObject<Font>();
    Read(*font, StoredStaticFont(0, 0, 14.0f, 0.1f, {{'a', 6}}));
    font->OnLoaded(LoadMode::Default);
    const LogCapture log;
    font->SetFontNames({"DejaVu Sans"});
    EXPECT_THAT(log.Errors(), testing::ElementsAre("Font.names can only be set for dynamic fonts."));
    EXPECT_TRUE(font->GetFontNames().empty());

    Font* dynamic = CreateObject<Font>();
    dynamic->ResetDefaults();
    dynamic->SetDynamicFontData({}, 20, 0.0f, 0.0f, {});
    dynamic->OnLoaded(LoadMode::Default);
    EXPECT_THAT(log.Errors(), testing::Contains("Font does not contain font names!"));
    EXPECT_THAT(dynamic->GetFontNames(), testing::ElementsAre("Arial"));
}
} // namespace
