// The builder's font importer and the engine's built-in content: the font that text falls back on and the default
// skin's artwork, built from the real Content/Builtin folder and found by the names the engine asks for.
#include "Assets/Files/PersistentManager.h"
#include "Assets/Resources/BuiltinResourceTable.h"
#include "Assets/Resources/ResourceManager.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/Shader.h"
#include "Graphics/Textures/Texture2D.h"
#include "Tests/Support/BuiltContentTest.h"
#include "Tests/Support/SourceFolder.h"
#include "Text/DynamicFontTexture.h"
#include "Text/Font.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

using namespace testing;

namespace
{
// Adds the engine's built-in content to the folder that the base fixture builds. A test that needs
// the player calls StartWithBuiltins; one that expects the build to fail calls Build alone.
class BuiltinContentTest : public BuiltContentTest
{
protected:
    void SetUp() override
    {
        BuiltContentTest::SetUp();
        // Without the recursive option, copy would take just the files directly in Content/Builtin
        // and leave out folders such as GameSkin.
        std::filesystem::copy(GetSourceFolder() / "Content/Builtin", m_Folder.Path("Content/Builtin"),
                              std::filesystem::copy_options::recursive);
        // The skin is a script object, which this builder, running no scripts, cannot make; the scripting tests
        // build it.
        std::filesystem::remove(m_Folder.Path("Content/Builtin/GameSkin/GameSkin.guiskin.asset.yaml"));
    }

    // The order matters. Build runs again because SetUp has added sources, and it makes the file
    // of built-in resources. The replacement then leads the engine's fixed path to that file, and
    // has to be in place before anything is looked up there.
    void StartWithBuiltins()
    {
        Build();
        GetPersistentManager().SetPathReplacement(kBuiltinResourcesPath, m_Folder.Path("velto default resources"));
        StartPlayer();
        InitializeBuiltinResources();
    }
};

TEST_F(BuiltinContentTest, TheBuiltinFontIsADynamicFontWithItsTextureAndMaterial)
{
    StartWithBuiltins();
    Font* font = GetDefaultFont();
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->IsDynamic());
    EXPECT_EQ(font->GetFontSize(), 16);
    EXPECT_THAT(font->GetFontNames(), ElementsAre("DejaVu Sans", "Arial")) << "once loaded, its family leads";
    // A dynamic font draws its glyphs while the player runs, so it has to carry the font file's
    // data; the bound is a rough one that a mere stub would miss.
    EXPECT_GT(font->GetFontData().size(), 100000u);
    // Pairs such as "AV" and "To" come closer.
    const auto& kerning = font->GetKerningValues();
    // A pair is keyed by two 16-bit character codes in reading order, so {'A', 'V'} is a different
    // entry from {'V', 'A'}. A negative value moves the second letter closer.
    const auto av = std::find_if(kerning.begin(), kerning.end(), [](const Font::KerningPair& pair) {
        return pair.first == std::pair<std::uint16_t, std::uint16_t>{'A', 'V'};
    });
    ASSERT_NE(av, kerning.end());
    EXPECT_LT(av->second, 0.0f);

    // The font must refer to the very objects that the engine finds by name, hence the comparison
    // of pointers. The material gives its texture as an instance ID, so there the IDs are
    // compared.
    auto* texture = ObjectCast<Texture2D>(font->GetTexture());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(ResourceManager::GetBuiltinResource(ClassID::Texture2D, "Arial.ttf"), texture);
    Material* material = font->GetDefaultMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(ResourceManager::GetBuiltinResource(ClassID::Material, "Font.mat"), material);
    EXPECT_STREQ(material->GetShader()->GetName(), "GUI/Text Shader");
    EXPECT_EQ(material->GetTexture(Fenwright::FastPropertyName::Init("_MainTex")), texture->GetInstanceID());

    // Its glyphs go into its texture, which it has made single-channel.
    ASSERT_TRUE(font->RequestCharactersInTexture(u"Hi", 0, 0, {}));
    const CharacterInfo* h = font->GetCharacterInfo(u'H', 0, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatAlpha8);
    const std::uint8_t* pixels = texture->GetRawImageData();
    // Alpha8 has one byte per pixel, so a single byte above 200 shows that a nearly solid part of
    // a glyph was drawn.
    EXPECT_TRUE(std::any_of(pixels, pixels + texture->GetRawImageDataSize(), [](std::uint8_t v) { return v > 200; }));
}

TEST_F(BuiltinContentTest, TheDefaultSkinsArtworkIsBuiltInUnderItsNames)
{
    StartWithBuiltins();
    // Each name is looked up letter for letter, unusual spacing included, so a name here can
    // change only together with its artwork file.
    const char* const names[] = {"box",
                                 "button active",
                                 "button hover",
                                 "button on hover",
                                 "button on",
                                 "button",
                                 "horizontal scrollbar thumb",
                                 "horizontal scrollbar",
                                 "horizontalslider",
                                 "slider thumb active",
                                 "slider thumb",
                                 "slidert humb hover",
                                 "toggle active",
                                 "toggle hover",
                                 "toggle on hover",
                                 "toggle on",
                                 "toggle on active",
                                 "toggle",
                                 "vertical scrollbar thumb",
                                 "vertical scrollbar",
                                 "verticalslider",
                                 "window on",
                                 "window",
                                 "textfield",
                                 "textfield on",
                                 "textfield hover"};
    for (const std::string name : names)
    {
        SCOPED_TRACE(name);
        // ObjectCast gives null for an asset of another type as well as for none, so the check
        // below covers both.
        const auto* texture =
            ObjectCast<Texture2D>(ResourceManager::GetBuiltinResource(ClassID::Texture2D, "GameSkin/" + name + ".png"));
        ASSERT_NE(texture, nullptr);
        EXPECT_GE(texture->GetDataWidth(), 12);
        EXPECT_GE(texture->GetDataHeight(), 12);
    }
}

TEST_F(BuiltinContentTest, AFontOfNoKnownFamilyOrSizeStopsTheBuild)
{
    // Size 0 lies just below the permitted range. For the unknown field "colour" just its name is
    // looked for, and the rest of the wording is left open.
    const std::pair<const char*, const char*> cases[] = {
        {"family: Nowhere Sans\nsize: 12\n", "no font file of the font packages has the family"},
        {"family: DejaVu Sans\nsize: 0\n", "expected a pixel size from 1 to 500"},
        {"family: DejaVu Sans\nsize: 12\ncolour: red\n", "colour"},
    };
    for (const auto& [text, expected] : cases)
    {
        m_Folder.Write("Content/Resources/Fonts/Bad.font.yaml", text);
        EXPECT_THAT([this] { Build(); }, ThrowsMessage<std::runtime_error>(HasSubstr(expected))) << text;
    }
}
} // namespace
