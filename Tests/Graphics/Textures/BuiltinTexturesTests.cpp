/*
 * Checks the textures that InitializeBuiltinTextures makes by comparing their raw bytes with
 * values worked out by hand, and checks the direction of single cube map texels. The textures are
 * shared state read through getters, so the fixture clears them before and after each test, and a
 * test must initialise them before it reads one. Content that depends on a device capability is
 * tested by resetting, changing the flag and initialising again, in that order.
 */
#include "Graphics/Device/GraphicsCaps.h"
#include "Graphics/Textures/BuiltinTextures.h"
#include "Graphics/Textures/Texture2D.h"
#include "Graphics/Textures/TextureFromFunction.h"
#include "Tests/Support/AssetTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace
{
using testing::ElementsAre;
using Bytes = std::vector<std::uint8_t>;

class BuiltinTexturesTest : public AssetTest
{
protected:
    void SetUp() override
    {
        AssetTest::SetUp();
        // Initialising again keeps textures that already exist, so any left by an earlier test
        // would be checked in place of fresh ones.
        ResetBuiltinTextures();
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse: the textures go while the base fixture is still in place.
        ResetBuiltinTextures();
        AssetTest::TearDown();
    }

    // Returns a copy, so the bytes outlive a reset of the texture. The count must not exceed the
    // size of the image data.
    static Bytes FirstBytes(const Texture2D& texture, std::size_t count)
    {
        return Bytes(texture.GetRawImageData(), texture.GetRawImageData() + count);
    }
};

TEST_F(BuiltinTexturesTest, AreMadeOnceAndHidden)
{
    InitializeBuiltinTextures();
    Texture2D* white = GetBuiltinWhiteTexture();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->GetHideFlags(), HideFlags::HideAndDontSave);
    EXPECT_EQ(white->GetSettings().m_Aniso, 0);
    EXPECT_EQ(white->GetDataWidth(), 4);
    EXPECT_THAT(FirstBytes(*white, 4), ElementsAre(255, 255, 255, 255));
    EXPECT_THAT(FirstBytes(*GetBuiltinBlackTexture(), 4), ElementsAre(0, 0, 0, 0));
    // Counted after the first initialisation, so a second one that made even one more texture
    // would change the number.
    const int textures = FindObjectsOfClass(ClassID::Texture2D, nullptr);
    InitializeBuiltinTextures();
    EXPECT_EQ(FindObjectsOfClass(ClassID::Texture2D, nullptr), textures);
    EXPECT_EQ(GetBuiltinWhiteTexture(), white);
}

// Each pixel of the random rotation texture is a rotation by its own angle, (cos, -sin, sin, cos) taken from -1..1
// to 0..255; the angles spread over the whole turn, and every start makes the same texture.
TEST_F(BuiltinTexturesTest, TheRotationTextureHoldsRotationsSpreadOverTheTurnAlikeOnEveryStart)
{
    InitializeBuiltinTextures();
    const Texture2D* rotation = GetBuiltinRandomRotationTexture();
    ASSERT_NE(rotation, nullptr);
    ASSERT_EQ(rotation->GetTextureFormat(), kTexFormatRGBA32);
    const int pixels = rotation->GetDataWidth() * rotation->GetDataHeight();
    ASSERT_EQ(pixels, 16 * 16);
    const Bytes all = FirstBytes(*rotation, static_cast<std::size_t>(pixels) * 4);
    std::array<int, 8> eighths{};
    for (int pixel = 0; pixel < pixels; ++pixel)
    {
        SCOPED_TRACE(pixel);
        const std::uint8_t* rgba = all.data() + pixel * 4;
        EXPECT_EQ(rgba[0], rgba[3]);
        // The two channels hold s and -s, which map to values adding up to 255; rounding each on
        // its own can shift the sum by one.
        EXPECT_NEAR(rgba[1] + rgba[2], 255, 1);
        const double cosine = rgba[0] / 127.5 - 1.0;
        const double sine = rgba[2] / 127.5 - 1.0;
        // Rounding moves a channel by at most 0.5 / 127.5 = 0.004, which changes the sum of
        // squares by about 0.011 at worst.
        EXPECT_NEAR(cosine * cosine + sine * sine, 1.0, 0.02);
        const double turn = (std::atan2(sine, cosine) + std::numbers::pi) / (2.0 * std::numbers::pi);
        // Pixel 0 has cosine -0.867 and sine -0.506, so turn is 0.084 and it counts in eighth 0.
        // An angle of exactly pi gives turn 1.0, and the remainder brings index 8 back to 0.
        ++eighths[static_cast<std::size_t>(turn * 8.0) % 8];
    }
    // A fair draw puts 32 in each eighth of the turn.
    for (const int count : eighths)
        EXPECT_GE(count, 16);
    // The generator's own sequence from its fixed state, each channel rounded to the nearest step.
    const auto pixel = [&](int index) { return Bytes(all.begin() + index * 4, all.begin() + index * 4 + 4); };
    EXPECT_THAT(pixel(0), ElementsAre(17, 192, 63, 17));
    EXPECT_THAT(pixel(2), ElementsAre(69, 241, 14, 69));
    EXPECT_THAT(pixel(16), ElementsAre(5, 93, 162, 5));
    EXPECT_THAT(pixel(100), ElementsAre(235, 195, 60, 235));
    EXPECT_THAT(pixel(255), ElementsAre(253, 104, 151, 253));

    // Without the reset the second initialisation would keep the texture, and it would be compared
    // with its own bytes.
    ResetBuiltinTextures();
    InitializeBuiltinTextures();
    EXPECT_EQ(FirstBytes(*GetBuiltinRandomRotationTexture(), all.size()), all);
}

TEST_F(BuiltinTexturesTest, GeneratedContentsFollowTheirFormulas)
{
    InitializeBuiltinTextures();
    const Texture2D* halo = GetBuiltinHaloTexture();
    ASSERT_NE(halo, nullptr);
    EXPECT_EQ(halo->GetTextureFormat(), kTexFormatAlpha8);
    EXPECT_EQ(halo->GetRawImageData()[32 * 64 + 32], 255);
    // 16 texels from the centre at (32, 32) is half the radius: 255 x (1 - 0.25) = 191.25, rounded
    // to 191.
    EXPECT_EQ(halo->GetRawImageData()[32 * 64 + 48], 191);
    // 255 x (1 - 1/1024) = 254.75 rounds up.
    EXPECT_EQ(halo->GetRawImageData()[32 * 64 + 33], 255);
    EXPECT_EQ(halo->GetRawImageData()[33 * 64 + 32], 255);
    EXPECT_EQ(halo->GetRawImageData()[48 * 64 + 32], 191);
    EXPECT_EQ(halo->GetRawImageData()[32 * 64 + 0], 0);
    // The corner lies beyond the radius, where 1 - 2 = -1 is held at 0.
    EXPECT_EQ(halo->GetRawImageData()[0], 0);
    EXPECT_EQ(halo->GetSettings().m_WrapMode, GLTextureSettings::kWrapClamp);

    // At texel 840 of 1024 (t = 0.8203) the curve is 1 / 21.51 x 0.499 = 0.02321: 1521 of 65535, or 6 of 255.
    bool& sixteenBits = GetGraphicsCaps().supportsTextureFormat[kTexFormatAlpha16];
    // Puts the capability back on every way out, including a failed ASSERT, which returns from the
    // test at once. The flag is a reference into the shared caps, while the value is a copy taken
    // before the loop changes it.
    struct Restore
    {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{sixteenBits, sixteenBits};
    for (const bool wide : {true, false})
    {
        ResetBuiltinTextures();
        // Set between the reset and the initialisation, because the format is chosen when the
        // texture is made.
        sixteenBits = wide;
        InitializeBuiltinTextures();
        const Texture2D* attenuation = GetBuiltinAttenuationTexture();
        ASSERT_NE(attenuation, nullptr);
        EXPECT_EQ(attenuation->GetDataWidth(), 1024);
        EXPECT_EQ(attenuation->GetSettings().m_WrapMode, GLTextureSettings::kWrapClamp);
        if (wide)
        {
            ASSERT_EQ(attenuation->GetTextureFormat(), kTexFormatAlpha16);
            std::uint16_t value = 0;
            std::memcpy(&value, attenuation->GetRawImageData(), 2);
            EXPECT_EQ(value, 65535);
            // Two bytes a texel put texel 840 at byte 1680; memcpy reads it without relying on
            // alignment.
            std::memcpy(&value, attenuation->GetRawImageData() + 840 * 2, 2);
            // 1520.88 rounds up.
            EXPECT_EQ(value, 1521);
        }
        else
        {
            ASSERT_EQ(attenuation->GetTextureFormat(), kTexFormatAlpha8);
            EXPECT_EQ(attenuation->GetRawImageData()[0], 255);
            EXPECT_EQ(attenuation->GetRawImageData()[840], 6);
        }
    }
}

TEST_F(BuiltinTexturesTest, DefaultIDsByDimension)
{
    InitializeBuiltinTextures();
    EXPECT_EQ(GetBuiltinDefaultTextureID(0), 0u);
    EXPECT_EQ(GetBuiltinDefaultTextureID(1), 0u);
    EXPECT_EQ(GetBuiltinDefaultTextureID(2), GetBuiltinDefaultTextureID(5));
}

// Texel (column 0, row 1) of a 4 x 4 face lies at u = -1, v = -0.5 on it; each face looks along its own axis.
TEST_F(BuiltinTexturesTest, CubeTexelDirections)
{
    const struct
    {
        int face;
        Vector3f direction;
    } cases[] = {
        {0, {1.0f, 0.5f, 1.0f}},   {1, {-1.0f, 0.5f, -1.0f}}, {2, {-1.0f, 1.0f, -0.5f}},
        {3, {-1.0f, -1.0f, 0.5f}}, {4, {-1.0f, 0.5f, 1.0f}},  {5, {1.0f, 0.5f, -1.0f}},
    };
    for (const auto& [face, expected] : cases)
    {
        // Coordinates run from the texel's edge, not its centre: column 0 gives 2 x 0 / 4 - 1 = -1
        // and row 1 gives -0.5. The result is not normalised, so its parts are exact in binary and
        // can be compared with EXPECT_EQ.
        const Vector3f direction = GetCubemapTexelDirection(face, 0, 1, 4, 4);
        EXPECT_EQ(direction.x, expected.x) << face;
        EXPECT_EQ(direction.y, expected.y) << face;
        EXPECT_EQ(direction.z, expected.z) << face;
    }
    // The second axis of a face runs with the column, the third with the row.
    const Vector3f posX = GetCubemapTexelDirection(0, 3, 0, 4, 4);
    // Column 3 gives u = 0.5 and row 0 gives v = -1; face 0 looks along (1, -v, -u), which is (1,
    // 1, -0.5).
    EXPECT_EQ(posX.z, -0.5f);
    EXPECT_EQ(posX.y, 1.0f);
}
} // namespace
