// Each block format decoded from blocks written here by hand, with the texels the format's definition gives them.
#include "Graphics/Textures/TextureDecompression.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
using testing::Each;
using testing::ElementsAre;
using Bytes = std::vector<std::uint8_t>;
using Texel = std::array<int, 4>;

// Decodes a width x height level and answers its texels, row 0 first.
std::vector<Texel> Decode(TextureFormat format, const Bytes& blocks, int width = 4, int height = 4)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0xCD);
    EXPECT_TRUE(
        DecompressTextureImage(format, width, height, blocks.data(), blocks.size(), width, height, rgba.data()));
    std::vector<Texel> texels;
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        texels.push_back({rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]});
    return texels;
}

Texel At(const std::vector<Texel>& texels, int x, int y, int width = 4)
{
    return texels[static_cast<std::size_t>(y * width + x)];
}

void AppendBigEndian(Bytes& bytes, std::uint64_t word)
{
    for (int shift = 56; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(word >> shift));
}

TEST(TextureDecompression, DXT1HasFourColoursOrThreeAndTransparent)
{
    // Red and blue, indices 0, 1, 2, 3 across every row.
    const std::vector<Texel> opaque = Decode(kTexFormatDXT1, {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4});
    EXPECT_THAT(
        std::vector<Texel>(opaque.begin(), opaque.begin() + 4),
        ElementsAre(Texel{255, 0, 0, 255}, Texel{0, 0, 255, 255}, Texel{170, 0, 85, 255}, Texel{85, 0, 170, 255}));
    EXPECT_EQ(At(opaque, 3, 3), (Texel{85, 0, 170, 255}));

    const std::vector<Texel> punched = Decode(kTexFormatDXT1, {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0xE4, 0xE4, 0xE4});
    EXPECT_EQ(At(punched, 2, 1), (Texel{128, 0, 128, 255}));
    EXPECT_EQ(At(punched, 3, 1), (Texel{0, 0, 0, 0}));
}

TEST(TextureDecompression, DXT3AndDXT5CarryAlpha)
{
    const Bytes colour{0x00, 0xF8, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x00};
    Bytes dxt3{0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
    dxt3.insert(dxt3.end(), colour.begin(), colour.end());
    const std::vector<Texel> explicitAlpha = Decode(kTexFormatDXT3, dxt3);
    for (int texel = 0; texel < 16; ++texel)
        EXPECT_EQ(explicitAlpha[static_cast<std::size_t>(texel)][3], texel * 17);
    EXPECT_EQ(At(explicitAlpha, 0, 0), (Texel{255, 0, 0, 0}));

    // Alphas 255 and 0 in eight-step mode; texels 0 to 3 take indices 0, 1, 2 and 7.
    Bytes dxt5{255, 0, 0x88, 0x0E, 0, 0, 0, 0};
    dxt5.insert(dxt5.end(), colour.begin(), colour.end());
    const std::vector<Texel> interpolated = Decode(kTexFormatDXT5, dxt5);
    EXPECT_EQ(At(interpolated, 0, 0)[3], 255);
    EXPECT_EQ(At(interpolated, 1, 0)[3], 0);
    EXPECT_EQ(At(interpolated, 2, 0)[3], 219);
    EXPECT_EQ(At(interpolated, 3, 0)[3], 36);

    // Alphas 64 and 192 in six-step mode, where 6 and 7 are 0 and 255; texels 0 to 3 take indices 2, 6, 7 and 0.
    Bytes sixSteps{64, 192, 0xF2, 0x01, 0, 0, 0, 0};
    sixSteps.insert(sixSteps.end(), colour.begin(), colour.end());
    const std::vector<Texel> stepped = Decode(kTexFormatDXT5, sixSteps);
    EXPECT_EQ(At(stepped, 0, 0)[3], 90);
    EXPECT_EQ(At(stepped, 1, 0)[3], 0);
    EXPECT_EQ(At(stepped, 2, 0)[3], 255);
    EXPECT_EQ(At(stepped, 3, 0)[3], 64);
}

TEST(TextureDecompression, ATCBlendsByEighths)
{
    const std::vector<Texel> texels = Decode(kTexFormatATC_RGB, {0x00, 0x7C, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4});
    EXPECT_THAT(
        std::vector<Texel>(texels.begin(), texels.begin() + 4),
        ElementsAre(Texel{255, 0, 0, 255}, Texel{159, 0, 96, 255}, Texel{96, 0, 159, 255}, Texel{0, 0, 255, 255}));

    // With the top bit of the first colour set: black, the first colour less a quarter of the second, then both.
    const std::vector<Texel> darkened = Decode(kTexFormatATC_RGB, {0x00, 0xFC, 0xFF, 0xFF, 0xE4, 0xE4, 0xE4, 0xE4});
    EXPECT_THAT(
        std::vector<Texel>(darkened.begin(), darkened.begin() + 4),
        ElementsAre(Texel{0, 0, 0, 255}, Texel{192, 0, 0, 255}, Texel{255, 0, 0, 255}, Texel{255, 255, 255, 255}));

    // With alpha: an interpolated alpha block ahead of the colour block, alphas 255 and 0 in eight-step mode.
    const std::vector<Texel> translucent =
        Decode(kTexFormatATC_RGBA, {255, 0, 0x88, 0x0E, 0, 0, 0, 0, 0x00, 0x7C, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4});
    EXPECT_THAT(std::vector<Texel>(translucent.begin(), translucent.begin() + 4),
                ElementsAre(Texel{255, 0, 0, 255}, Texel{159, 0, 96, 0}, Texel{96, 0, 159, 219}, Texel{0, 0, 255, 36}));
}

TEST(TextureDecompression, ETC1IndividualHalvesWithModifiers)
{
    // Left half red 15, right half green 15, table 0 (2, 8); texel (0, 0) takes index 3 (-8), all others +2.
    const std::vector<Texel> texels = Decode(kTexFormatETC1_RGB, {0xF0, 0x0F, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
    EXPECT_EQ(At(texels, 0, 0), (Texel{247, 0, 0, 255}));
    EXPECT_EQ(At(texels, 1, 3), (Texel{255, 2, 2, 255}));
    EXPECT_EQ(At(texels, 2, 0), (Texel{2, 255, 2, 255}));
}

TEST(TextureDecompression, ETC2TAndHAndPlanarModes)
{
    // T mode: red overflows. Colour 1 (15, 0, 0), colour 2 (0, 15, 0), distance 6; row 0 takes indices 0 to 3.
    const std::vector<Texel> t = Decode(kTexFormatETC2_RGB8, {0xFB, 0x00, 0x0F, 0x03, 0x11, 0x00, 0x10, 0x10});
    EXPECT_THAT(
        std::vector<Texel>(t.begin(), t.begin() + 4),
        ElementsAre(Texel{255, 0, 0, 255}, Texel{6, 255, 6, 255}, Texel{0, 255, 0, 255}, Texel{0, 249, 0, 255}));

    // H mode: green overflows. Colour 1 (0, 1, 10), colour 2 (15, 0, 0); colour 1 orders below colour 2, so the
    // distance is 3.
    Bytes h;
    AppendBigEndian(h, (std::uint64_t{7} << 53) | (std::uint64_t{1} << 52) | (std::uint64_t{1} << 51) |
                           (std::uint64_t{1} << 48) | (std::uint64_t{0xF} << 43) | (std::uint64_t{1} << 33) |
                           (std::uint64_t{1} << 4) | (std::uint64_t{1} << 12) | (std::uint64_t{1} << 24) |
                           (std::uint64_t{1} << 28));
    const std::vector<Texel> hTexels = Decode(kTexFormatETC2_RGB8, h);
    EXPECT_THAT(
        std::vector<Texel>(hTexels.begin(), hTexels.begin() + 4),
        ElementsAre(Texel{3, 20, 173, 255}, Texel{0, 14, 167, 255}, Texel{255, 3, 3, 255}, Texel{252, 0, 0, 255}));

    // Planar: blue overflows. Origin black, red grows across to 63, green down to 127.
    Bytes planar;
    AppendBigEndian(planar, (std::uint64_t{1} << 42) | (std::uint64_t{0x1F} << 34) | (std::uint64_t{1} << 33) |
                                (std::uint64_t{1} << 32) | (std::uint64_t{0x7F} << 6));
    const std::vector<Texel> p = Decode(kTexFormatETC2_RGB8, planar);
    EXPECT_EQ(At(p, 0, 0), (Texel{0, 0, 0, 255}));
    EXPECT_EQ(At(p, 3, 0), (Texel{191, 0, 0, 255}));
    EXPECT_EQ(At(p, 1, 2), (Texel{64, 128, 0, 255}));
}

TEST(TextureDecompression, ETC2PunchThroughAndEACAlpha)
{
    // Differential, not opaque: index 2 is transparent black, index 0 the plain base colour.
    Bytes punch;
    AppendBigEndian(punch, (std::uint64_t{16} << 59) | (std::uint64_t{1} << 24) | (std::uint64_t{1} << 12) |
                               (std::uint64_t{1} << 28));
    const std::vector<Texel> a1 = Decode(kTexFormatETC2_RGB8_A1, punch);
    EXPECT_EQ(At(a1, 0, 0), (Texel{132, 0, 0, 255}));
    EXPECT_EQ(At(a1, 2, 0), (Texel{0, 0, 0, 0}));
    EXPECT_EQ(At(a1, 3, 0), (Texel{124, 0, 0, 255}));

    // Alpha base 128, multiplier 1, table 13; texel 0 takes index 7 (+9), the rest index 4 (0).
    std::uint64_t alpha = (std::uint64_t{128} << 56) | (std::uint64_t{1} << 52) | (std::uint64_t{13} << 48);
    for (int texel = 0; texel < 16; ++texel)
        alpha |= std::uint64_t{texel == 0 ? 7u : 4u} << (45 - 3 * texel);
    Bytes rgba8;
    AppendBigEndian(rgba8, alpha);
    AppendBigEndian(rgba8, 0);
    const std::vector<Texel> eac = Decode(kTexFormatETC2_RGBA8, rgba8);
    EXPECT_EQ(At(eac, 0, 0), (Texel{2, 2, 2, 137}));
    EXPECT_EQ(At(eac, 1, 0), (Texel{2, 2, 2, 128}));
}

TEST(TextureDecompression, EACElevenBitChannels)
{
    // Unsigned: base 100, multiplier 2, table 0; texel 0 index 0 (-3), the rest index 7 (+14).
    std::uint64_t red = (std::uint64_t{100} << 56) | (std::uint64_t{2} << 52);
    for (int texel = 1; texel < 16; ++texel)
        red |= std::uint64_t{7} << (45 - 3 * texel);
    Bytes r11;
    AppendBigEndian(r11, red);
    const std::vector<Texel> unsignedTexels = Decode(kTexFormatEAC_R11, r11);
    EXPECT_EQ(At(unsignedTexels, 0, 0), (Texel{94, 0, 0, 255}));
    EXPECT_EQ(At(unsignedTexels, 0, 1), (Texel{128, 0, 0, 255}));

    // Signed, both channels: base -100, multiplier 1, index 4 (+2) everywhere.
    std::uint64_t channel = (std::uint64_t{0x9C} << 56) | (std::uint64_t{1} << 52);
    for (int texel = 0; texel < 16; ++texel)
        channel |= std::uint64_t{4} << (45 - 3 * texel);
    Bytes rg11;
    AppendBigEndian(rg11, channel);
    AppendBigEndian(rg11, channel);
    EXPECT_THAT(Decode(kTexFormatEAC_RG11_SIGNED, rg11), Each(Texel{30, 30, 0, 255}));
}

TEST(TextureDecompression, PVRTCModulatesBetweenTheTwoColours)
{
    // Four equal blocks: high colour opaque white, low colour opaque black, standard mode; every row takes the
    // modulation values 0, 1, 2, 3.
    Bytes four;
    for (int block = 0; block < 4; ++block)
        four.insert(four.end(), {0xE4, 0xE4, 0xE4, 0xE4, 0x00, 0x80, 0xFF, 0xFF});
    const std::vector<Texel> texels = Decode(kTexFormatPVRTC_RGB4, four, 8, 8);
    EXPECT_THAT(
        std::vector<Texel>(texels.begin(), texels.begin() + 4),
        ElementsAre(Texel{0, 0, 0, 255}, Texel{95, 95, 95, 255}, Texel{159, 159, 159, 255}, Texel{255, 255, 255, 255}));
    EXPECT_EQ(At(texels, 7, 7, 8), (Texel{255, 255, 255, 255}));

    // Two bits per texel: a 4 x 4 level still reads the smallest grid of 2 x 2 blocks; one bit per texel, set in the
    // even columns.
    Bytes two;
    for (int block = 0; block < 4; ++block)
        two.insert(two.end(), {0x55, 0x55, 0x55, 0x55, 0x00, 0x80, 0xFF, 0xFF});
    const std::vector<Texel> twoBit = Decode(kTexFormatPVRTC_RGB2, two);
    EXPECT_EQ(At(twoBit, 0, 3), (Texel{255, 255, 255, 255}));
    EXPECT_EQ(At(twoBit, 1, 3), (Texel{0, 0, 0, 255}));
}

// Blocks are stored in twiddled order, (0, 0), (0, 1), (1, 0), (1, 1) for a 2 x 2 grid, and each texel's colours are
// blended between the centres of the blocks around it.
TEST(TextureDecompression, PVRTCBlocksLieInTwiddledOrderAndBlendAcrossTheirCentres)
{
    // Modulation 0 everywhere, so each texel takes the low colour: white in the top-right block only.
    const Bytes black = {0, 0, 0, 0, 0x00, 0x80, 0x00, 0x80};
    const Bytes white = {0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF};
    Bytes grid;
    for (const Bytes* block : {&black, &black, &white, &black})
        grid.insert(grid.end(), block->begin(), block->end());
    const std::vector<Texel> texels = Decode(kTexFormatPVRTC_RGB4, grid, 8, 8);
    EXPECT_EQ(At(texels, 6, 2, 8), (Texel{255, 255, 255, 255})) << "the centre of the top-right block";
    EXPECT_EQ(At(texels, 2, 6, 8), (Texel{0, 0, 0, 255})) << "the centre of the bottom-left block";
    EXPECT_EQ(At(texels, 2, 2, 8), (Texel{0, 0, 0, 255}));
    // Halfway between a black centre and the white one.
    const Texel between = At(texels, 4, 2, 8);
    EXPECT_GT(between[0], 64);
    EXPECT_LT(between[0], 192);
    EXPECT_EQ(between[0], At(texels, 6, 4, 8)[0]) << "across and down alike";

    // A colour without its top bit is translucent: three bits of alpha, doubled, and four of red.
    Bytes translucent;
    for (int block = 0; block < 4; ++block)
        translucent.insert(translucent.end(), {0, 0, 0, 0, 0x00, 0x7F, 0x00, 0x80});
    EXPECT_THAT(Decode(kTexFormatPVRTC_RGBA4, translucent, 8, 8), Each(Texel{255, 0, 0, 238}));
}

// The mode flag of the colour word: at four bits per texel the values are 0, 1/2, 1/2 and transparent, and 1; at two
// bits, half the texels are stored and each other one is filled from its neighbours, above and below, left and right,
// or all four, as two flag bits of the modulation word say.
TEST(TextureDecompression, PVRTCTheAlternativeModesPunchThroughAndFillFromNeighbours)
{
    Bytes punch;
    for (int block = 0; block < 4; ++block)
        punch.insert(punch.end(), {0xE4, 0xE4, 0xE4, 0xE4, 0x01, 0x80, 0xFF, 0xFF});
    const std::vector<Texel> fourBit = Decode(kTexFormatPVRTC_RGB4, punch, 8, 8);
    EXPECT_THAT(std::vector<Texel>(fourBit.begin(), fourBit.begin() + 4),
                ElementsAre(Texel{0, 0, 0, 255}, Texel{127, 127, 127, 255}, Texel{127, 127, 127, 0},
                            Texel{255, 255, 255, 255}));

    // Stored values: 0 in the block's rows 0 and 2, 3 in rows 1 and 3. The texel at (1, 0) is not stored: filled from
    // above and below it is white, from left and right black, from all four between.
    struct Case
    {
        std::uint8_t flags; // bit 20 of the modulation word, with bit 0 set
        std::uint8_t flagsLow;
        int expected;
    };
    for (const Case& c : {Case{0x10, 0x01, 255}, Case{0x00, 0x01, 0}, Case{0x00, 0x00, 127}})
    {
        Bytes two;
        for (int block = 0; block < 4; ++block)
            two.insert(two.end(), {c.flagsLow, 0xFF, c.flags, 0xFF, 0x01, 0x80, 0xFF, 0xFF});
        const std::vector<Texel> texels = Decode(kTexFormatPVRTC_RGB2, two, 16, 8);
        EXPECT_EQ(At(texels, 1, 0, 16)[0], c.expected) << int{c.flags} << " " << int{c.flagsLow};
        EXPECT_EQ(At(texels, 0, 0, 16)[0], 0) << "stored";
        EXPECT_EQ(At(texels, 1, 1, 16)[0], 255) << "stored";
    }
}

TEST(TextureDecompression, ShortDataReadsAsZerosAndUnknownFormatsAreRefused)
{
    // 6 x 6 ETC2 stores 18 bytes: the blocks past them decode as if zero, without reading beyond.
    const Bytes stored(18, 0);
    const std::vector<Texel> texels = Decode(kTexFormatETC2_RGB8, stored, 6, 6);
    EXPECT_THAT(texels, Each(Texel{2, 2, 2, 255}));

    std::vector<std::uint8_t> untouched(64, 0xAB);
    EXPECT_FALSE(DecompressTextureImage(kTexFormatRGBA32, 4, 4, stored.data(), stored.size(), 4, 4, untouched.data()));
    EXPECT_FALSE(
        DecompressTextureImage(kTexFormatForeign38, 4, 4, stored.data(), stored.size(), 4, 4, untouched.data()));
    // No data, or no room to decode into.
    EXPECT_FALSE(DecompressTextureImage(kTexFormatPVRTC_RGB4, 4, 4, nullptr, 0, 4, 4, untouched.data()));
    EXPECT_FALSE(
        DecompressTextureImage(kTexFormatPVRTC_RGB4, 4, 4, stored.data(), stored.size(), 0, 4, untouched.data()));
    EXPECT_FALSE(DecompressTextureImage(kTexFormatPVRTC_RGB4, 4, 4, stored.data(), stored.size(), 4, 4, nullptr));
    EXPECT_THAT(untouched, Each(0xAB));
}
// The smallest grid is 2 x 2 blocks at either rate, and every texel blends the four blocks around it, wrapping at the
// edges. Modulation 0 everywhere: each texel takes the low colour, black in block (0, 0) and white in the others.
TEST(TextureDecompression, PVRTCAFourByFourLevelBlendsTheFourBlocksOfTheSmallestGrid)
{
    const Bytes black = {0, 0, 0, 0, 0x00, 0x80, 0x00, 0x80};
    const Bytes white = {0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF};
    Bytes grid;
    for (const Bytes* block : {&black, &white, &white, &white})
        grid.insert(grid.end(), block->begin(), block->end());
    const auto grey = [](int value) { return Texel{value, value, value, 255}; };

    const std::vector<Texel> four = Decode(kTexFormatPVRTC_RGB4, grid);
    EXPECT_EQ(At(four, 2, 2), grey(0)) << "the centre of block (0, 0)";
    EXPECT_EQ(At(four, 0, 2), grey(128)) << "half way to block (1, 0), across the left edge";
    EXPECT_EQ(At(four, 2, 0), grey(128)) << "half way to block (0, 1), across the top edge";
    EXPECT_EQ(At(four, 0, 0), grey(191)) << "a quarter of each of the four";

    const std::vector<Texel> two = Decode(kTexFormatPVRTC_RGBA2, grid);
    EXPECT_EQ(At(two, 0, 2), grey(128)) << "half way to block (1, 0), eight texels wide";
    EXPECT_EQ(At(two, 2, 2), grey(64));
}

// A grid longer one way than the other: the twiddled bits of the shorter side, then the rest of the longer one.
TEST(TextureDecompression, PVRTCANonSquareGridPutsTheLongerSidesRestAboveTheTwiddledBits)
{
    const Bytes black = {0, 0, 0, 0, 0x00, 0x80, 0x00, 0x80};
    const Bytes white = {0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF};
    Bytes grid;
    for (int block = 0; block < 8; ++block)
        grid.insert(grid.end(), block == 4 ? white.begin() : black.begin(), block == 4 ? white.end() : black.end());

    const std::vector<Texel> wide = Decode(kTexFormatPVRTC_RGB4, grid, 16, 8);
    EXPECT_EQ(At(wide, 10, 2, 16), (Texel{255, 255, 255, 255})) << "block (2, 0) of 4 x 2";
    EXPECT_EQ(At(wide, 2, 2, 16), (Texel{0, 0, 0, 255}));
    const std::vector<Texel> tall = Decode(kTexFormatPVRTC_RGB4, grid, 8, 16);
    EXPECT_EQ(At(tall, 2, 10, 8), (Texel{255, 255, 255, 255})) << "block (0, 2) of 2 x 4";
    EXPECT_EQ(At(tall, 2, 2, 8), (Texel{0, 0, 0, 255}));
}

// Both colours translucent: the high one of 3 bits of alpha and 4, 4 and 4 of colour, the low one of 3, 4, 4 and 3
// bits; each is widened to five bits (four of alpha), then to eight, to the nearest.
TEST(TextureDecompression, PVRTCTranslucentColoursWidenEachOfTheirChannels)
{
    // High: alpha 3, red 10, green 0, blue 9. Low: alpha 7, red 0, green 10, blue 5.
    const auto level = [](std::uint8_t modulation) {
        Bytes blocks;
        for (int block = 0; block < 4; ++block)
            blocks.insert(blocks.end(), {modulation, modulation, modulation, modulation, 0xAA, 0x70, 0x09, 0x3A});
        return blocks;
    };
    EXPECT_THAT(Decode(kTexFormatPVRTC_RGBA4, level(0xFF), 8, 8), Each(Texel{173, 0, 156, 102}));
    EXPECT_THAT(Decode(kTexFormatPVRTC_RGBA4, level(0x00), 8, 8), Each(Texel{0, 173, 181, 238}));
}

// The interpolated 2-bit mode fills a texel from its neighbours to the nearest weight. Stored values: 3 and 1 left and
// right of texel (1, 0), 3 and 1 above and below it; the two flag bits stand for the low bits of the values of texels
// (0, 0) and (4, 2), both 3.
TEST(TextureDecompression, PVRTCFilledTexelsRoundToTheNearestWeight)
{
    const struct
    {
        const char* fill;
        std::uint32_t modulation;
    } cases[] = {{"left and right", 0x01200307}, {"above and below", 0x01300307}, {"all four", 0x01200306}};
    for (const auto& c : cases)
    {
        Bytes two;
        for (int block = 0; block < 4; ++block)
        {
            for (int shift = 0; shift < 32; shift += 8)
                two.push_back(static_cast<std::uint8_t>(c.modulation >> shift));
            two.insert(two.end(), {0x01, 0x80, 0xFF, 0xFF});
        }
        const std::vector<Texel> texels = Decode(kTexFormatPVRTC_RGB2, two, 16, 8);
        EXPECT_EQ(At(texels, 1, 0, 16)[0], 191) << c.fill << ": six eighths";
        EXPECT_EQ(At(texels, 0, 0, 16)[0], 255) << c.fill;
        EXPECT_EQ(At(texels, 4, 2, 16)[0], 255) << c.fill;
    }
}

// A level narrower than the destination lands in its rows as the destination lays them out; a destination smaller
// than the level takes only what fits.
TEST(TextureDecompression, PVRTCWritesOnlyIntoTheDestinationsOwnRows)
{
    Bytes white;
    for (int block = 0; block < 4; ++block)
        white.insert(white.end(), {0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF});
    std::vector<std::uint8_t> wide(4 * 4 * 4, 0xCD);
    ASSERT_TRUE(DecompressTextureImage(kTexFormatPVRTC_RGB4, 2, 2, white.data(), white.size(), 4, 4, wide.data()));
    for (const int texel : {0, 1, 4, 5})
        EXPECT_EQ(wide[static_cast<std::size_t>(texel) * 4], 255) << texel;
    for (const int texel : {2, 3, 6, 7, 8})
        EXPECT_EQ(wide[static_cast<std::size_t>(texel) * 4], 0xCD) << texel;

    std::vector<std::uint8_t> small(4 * 4 * 4 + 16, 0xCD);
    ASSERT_TRUE(DecompressTextureImage(kTexFormatPVRTC_RGB4, 8, 8, white.data(), white.size(), 4, 4, small.data()));
    EXPECT_THAT(std::vector(small.begin(), small.begin() + 64), Each(255));
    EXPECT_THAT(std::vector(small.begin() + 64, small.end()), Each(0xCD));
}

TEST(TextureDecompression, TheETC2EntriesAndTheReadBackEntryDecodeAsTheFormatCodesDo)
{
    // One block that decodes differently under each of the three formats.
    Bytes block;
    AppendBigEndian(block, (std::uint64_t{128} << 56) | (std::uint64_t{1} << 52) | (std::uint64_t{13} << 48) |
                               (std::uint64_t{7} << 45));
    AppendBigEndian(block, (std::uint64_t{16} << 59) | (std::uint64_t{1} << 24) | (std::uint64_t{1} << 28));
    using Entry = void (*)(std::uint8_t*, const std::uint8_t*, std::size_t, int, int);
    struct Case
    {
        TextureFormat format;
        Entry entry;
    };
    std::vector<std::vector<Texel>> seen;
    for (const Case& c :
         {Case{kTexFormatETC2_RGB8, DecodeETC2RGBImage}, Case{kTexFormatETC2_RGB8_A1, DecodeETC2RGBA1Image},
          Case{kTexFormatETC2_RGBA8, DecodeETC2RGBA8Image}})
    {
        const std::vector<Texel> expected = Decode(c.format, block, 4, 8);
        std::vector<std::uint8_t> direct(4 * 8 * 4, 0xCD);
        c.entry(direct.data(), block.data(), block.size(), 4, 8);
        std::vector<std::uint8_t> readBack(4 * 8 * 4, 0xCD);
        EXPECT_TRUE(DecompressTextureImage(c.format, 4, 8, block.data(), block.size(), 4, 8, readBack.data(), 0));
        for (std::size_t texel = 0; texel < expected.size(); ++texel)
        {
            const Texel asDirect{direct[texel * 4], direct[texel * 4 + 1], direct[texel * 4 + 2],
                                 direct[texel * 4 + 3]};
            const Texel asReadBack{readBack[texel * 4], readBack[texel * 4 + 1], readBack[texel * 4 + 2],
                                   readBack[texel * 4 + 3]};
            EXPECT_EQ(asDirect, expected[texel]) << c.format << " texel " << texel;
            EXPECT_EQ(asReadBack, expected[texel]) << c.format << " texel " << texel;
        }
        seen.push_back(expected);
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
    EXPECT_NE(seen[0], seen[2]);
}
// Each of the sixteen rows of EAC modifiers, read with base 128 and multiplier 1: texel k of the block's first two
// columns takes index k.
TEST(TextureDecompression, EACAlphaUsesEachRowOfModifiers)
{
    constexpr int kModifiers[16][8] = {
        {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
        {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11},  {-3, -7, -9, -11, 2, 6, 8, 10},
        {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10},  {-2, -6, -8, -10, 1, 5, 7, 9},
        {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},   {-2, -5, -7, -10, 1, 4, 6, 9},
        {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},   {-4, -6, -8, -9, 3, 5, 7, 8},
        {-3, -5, -7, -9, 2, 4, 6, 8},
    };
    for (int table = 0; table < 16; ++table)
    {
        std::uint64_t alpha = (std::uint64_t{128} << 56) | (std::uint64_t{1} << 52) | (std::uint64_t(table) << 48);
        for (int texel = 0; texel < 8; ++texel)
            alpha |= std::uint64_t(texel) << (45 - 3 * texel);
        Bytes block;
        AppendBigEndian(block, alpha);
        AppendBigEndian(block, 0);
        const std::vector<Texel> texels = Decode(kTexFormatETC2_RGBA8, block);
        // Texel k lies in column k / 4, row k % 4.
        for (int texel = 0; texel < 8; ++texel)
            EXPECT_EQ(At(texels, texel / 4, texel % 4)[3], 128 + kModifiers[table][texel]) << table << " " << texel;
    }
}

// Blocks lie row by row, ceil(width / 4) to a row; the texels of a block past the image's width are dropped, not
// carried into the next row.
TEST(TextureDecompression, TexelsPastTheWidthAreDropped)
{
    // A grey block, then one whose left half is red and right half green.
    Bytes blocks(8, 0);
    blocks.insert(blocks.end(), {0xF0, 0x0F, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
    const std::vector<Texel> texels = Decode(kTexFormatETC2_RGB8, blocks, 6, 4);
    for (int y = 0; y < 4; ++y)
    {
        EXPECT_EQ(At(texels, 0, y, 6), (Texel{2, 2, 2, 255})) << y;
        EXPECT_EQ(At(texels, 5, y, 6), (Texel{255, 2, 2, 255})) << y;
    }
}

// A punch-through block that is not opaque turns index 2 transparent in the T and H modes too; its other paints stay.
TEST(TextureDecompression, PunchThroughAppliesToTheTMode)
{
    // The T-mode block of the colour test with its opaque bit clear: row 0 takes indices 0 to 3.
    const std::vector<Texel> t = Decode(kTexFormatETC2_RGB8_A1, {0xFB, 0x00, 0x0F, 0x01, 0x11, 0x00, 0x10, 0x10});
    EXPECT_THAT(std::vector<Texel>(t.begin(), t.begin() + 4),
                ElementsAre(Texel{255, 0, 0, 255}, Texel{6, 255, 6, 255}, Texel{0, 0, 0, 0}, Texel{0, 249, 0, 255}));
}

} // namespace
