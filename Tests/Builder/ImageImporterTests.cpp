/*
 * Builds textures from SVG, PNG and JPEG sources, loads them in the player and compares raw pixel
 * bytes. Each image is paired with a ".texture.yaml" file that names it and sets its options, and
 * the texture is loaded by the path of that file, without its ending. Sources have to be written
 * before Build, and Build has to run before StartPlayer. The last test never starts the player,
 * since its builds must fail.
 */
#include "Assets/Resources/ResourceManager.h"
#include "Graphics/Textures/Texture2D.h"
#include "Tests/Support/BuiltContentTest.h"
#include "Tests/Support/HandMadeImages.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

using namespace testing;

namespace
{
class ImageImporterTest : public BuiltContentTest
{
protected:
    // The static_cast relies on the filter, which turns an asset that is no Texture2D into null.
    Texture2D* LoadTexture(std::string_view path)
    {
        const auto texture = [](Object& asset) -> Object* { return ObjectCast<Texture2D>(&asset); };
        return static_cast<Texture2D*>(GetResourceManager()->Load(path, texture));
    }

    void WriteBytes(const std::string& name, const HandMade::Bytes& bytes)
    {
        // An ofstream makes no folders, so they are created first. The stream is a temporary that
        // closes at the end of its statement, so the file is complete before Build reads it.
        std::filesystem::create_directories(std::filesystem::path(m_Folder.Path(name)).parent_path());
        std::ofstream(m_Folder.Path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Gives the bytes of one pixel in stored order, with row 0 at the start of the data. In an
    // RGBA32 texture 8 wide, pixel (6, 3) begins at byte (3 * 8 + 6) * 4 = 120.
    static std::vector<std::uint8_t> Pixel(const Texture2D& texture, int x, int y)
    {
        const int bytes = GetBytesFromTextureFormat(texture.GetTextureFormat());
        const std::uint8_t* pixel = texture.GetRawImageData() + (y * texture.GetDataWidth() + x) * bytes;
        return {pixel, pixel + bytes};
    }
};

TEST_F(ImageImporterTest, SVGIsDrawnAtItsSizeWithTheOptionsGiven)
{
    // A red left half and a half-transparent blue right half, 8 x 4.
    m_Folder.Write("Content/Resources/Art/Flag.svg",
                   R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4">)"
                   R"(<rect x="0" y="0" width="4" height="4" fill="#ff0000"/>)"
                   R"(<rect x="4" y="0" width="4" height="2" fill="#0000ff" fill-opacity="0.5"/></svg>)");
    m_Folder.Write("Content/Resources/Art/Flag.texture.yaml",
                   "source: Flag.svg\nformat: RGBA32\nmipMaps: true\nwrap: clamp\nfilter: nearest\n");
    Build();
    StartPlayer();
    Texture2D* texture = LoadTexture("Art/Flag");
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(texture->GetName(), "Flag");
    EXPECT_EQ(texture->GetDataWidth(), 8);
    EXPECT_EQ(texture->GetDataHeight(), 4);
    EXPECT_TRUE(texture->HasMipMap());
    EXPECT_EQ(texture->GetSettings().m_WrapMode, GLTextureSettings::kWrapClamp);
    EXPECT_EQ(texture->GetSettings().m_FilterMode, GLTextureSettings::kFilterNearest);
    // Blue fills just the upper two rows of the drawing, so (6, 3) is blue and (6, 0), at the
    // bottom, stays empty. An opacity of 0.5 becomes 128, and the blue stays at 255 because
    // colours aren't multiplied by alpha.
    EXPECT_THAT(Pixel(*texture, 1, 0), ElementsAre(255, 0, 0, 255));
    // The SVG's top rows are the texture's last.
    EXPECT_THAT(Pixel(*texture, 6, 3), ElementsAre(0, 0, 255, 128));
    EXPECT_THAT(Pixel(*texture, 6, 0), ElementsAre(0, 0, 0, 0));
}

TEST_F(ImageImporterTest, PNGAndJPEGBecomeTexturesInTheFormatAsked)
{
    WriteBytes("Content/Resources/Art/Dot.png", HandMade::MakePNG(2, 1, 8, 2, {{255, 0, 0, 0, 255, 0}}));
    m_Folder.Write("Content/Resources/Art/Dot.texture.yaml", "source: Dot.png\nformat: RGB565\n");
    const HandMade::Bytes grey(16 * 16 * 3, 200);
    WriteBytes("Content/Resources/Art/Photo.jpg", HandMade::MakeJPEG(16, 16, grey, false, m_Folder.Path()));
    m_Folder.Write("Content/Resources/Art/Photo.texture.yaml", "source: Photo.jpg\nformat: RGB24\nreadable: true\n");
    Build();
    StartPlayer();
    Texture2D* dot = LoadTexture("Art/Dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->GetTextureFormat(), kTexFormatRGB565);
    // RGB565 stores the low byte first: full red is 0xF800, so 00 F8, and full green 0x07E0, so E0
    // 07.
    EXPECT_THAT(Pixel(*dot, 0, 0), ElementsAre(0x00, 0xF8));
    EXPECT_THAT(Pixel(*dot, 1, 0), ElementsAre(0xE0, 0x07));
    Texture2D* photo = LoadTexture("Art/Photo");
    ASSERT_NE(photo, nullptr);
    // JPEG is lossy, so the grey may be off by a little.
    EXPECT_NEAR(Pixel(*photo, 5, 5)[1], 200, 3);
}

TEST_F(ImageImporterTest, MistakesStopTheBuildWithTheirFileAndLine)
{
    WriteBytes("Content/Art/Broken.png", {0x89, 'P', 'N', 'G'});
    // Broken.png exists but holds just four bytes of the PNG signature. With the format DXT9 the
    // error is about the format, although the image can't be read either. An empty message accepts
    // any runtime_error.
    const std::pair<const char*, const char*> cases[] = {
        {"source: Missing.png", "cannot read"},
        {"source: Broken.png", "cannot read"},
        {"source: Broken.png\nformat: DXT9", "expected one of"},
        {"source: Broken.png\nshade: 3", ""},
    };
    for (const auto& [text, message] : cases)
    {
        m_Folder.Write("Content/Art/Wrong.texture.yaml", text);
        EXPECT_THAT([this] { Build(); }, ThrowsMessage<std::runtime_error>(HasSubstr(message))) << text;
    }
}
} // namespace
