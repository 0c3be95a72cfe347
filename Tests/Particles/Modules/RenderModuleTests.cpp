// The modules that change what is drawn: colour and size over age and speed, and texture-sheet frames.
#include "Particles/Modules/ColorBySpeedModule.h"
#include "Particles/Modules/ColorModule.h"
#include "Particles/Modules/SizeBySpeedModule.h"
#include "Particles/Modules/SizeModule.h"
#include "Particles/Modules/UVModule.h"
#include "Particles/ParticleRandom.h"
#include "Tests/Particles/Modules/ModuleTestParticles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
const ColorRGBA kWhite{255, 255, 255, 255};

std::vector<ColorRGBA> Tinted(const ColorModule& module, const ParticleBuffer& particles)
{
    std::vector<ColorRGBA> colors(particles.GetCount(), kWhite);
    module.MultiplyColors(particles, colors, 0, colors.size());
    return colors;
}

std::vector<float> Frames(const UVModule& module, const ParticleBuffer& particles)
{
    std::vector<float> frames(particles.GetCount(), -1.0f);
    module.ComputeSheetPositions(particles, frames, 0, frames.size());
    return frames;
}

// The sheet cell that the drawing shows for a frame value: its whole part of the cell count.
int CellOf(float frame, const UVModule& module)
{
    return static_cast<int>(frame * static_cast<float>(module.tilesX * module.tilesY));
}

Gradient FadingWhite()
{
    Gradient gradient;
    const GradientAlphaKey keys[] = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    gradient.SetAlphaKeys(keys);
    return gradient;
}

TEST(ColorModuleTest, ConstantsGradientsAndRandomBlendsTintTheDrawnColour)
{
    ParticleBuffer particles;
    AddTestParticle(particles, {.age = 0.5f, .seed = 11});
    AddTestParticle(particles, {.age = 1.2f, .seed = 12});

    ColorModule module;
    EXPECT_EQ(Tinted(module, particles)[0], kWhite);
    module.gradient.maxColor = {0, 0, 0, 0};
    EXPECT_EQ(Tinted(module, particles)[1], (ColorRGBA{0, 0, 0, 0}));
    // Only the colours asked for are tinted.
    std::vector<ColorRGBA> second(2, kWhite);
    module.MultiplyColors(particles, second, 1, 2);
    EXPECT_EQ(second[0], kWhite);
    EXPECT_EQ(second[1], (ColorRGBA{0, 0, 0, 0}));

    // Opaque white to transparent white: 255 * 128 >> 8 at mid-life, and the end past an age of 1.
    module.gradient.minMaxState = kGradientGradient;
    module.gradient.maxGradient = FadingWhite();
    EXPECT_EQ(Tinted(module, particles)[0], (ColorRGBA{255, 255, 255, 127}));
    EXPECT_EQ(Tinted(module, particles)[1].a, 0);

    // Between two colours by the particle's byte of its colour salt (worked out by a separate model: 228 of 256
    // for seed 11), the same in every frame.
    module.gradient.minMaxState = kGradientRandomBetweenColors;
    module.gradient.minColor = {0, 100, 50, 255};
    module.gradient.maxColor = {200, 0, 50, 255};
    EXPECT_EQ(Tinted(module, particles)[0], (ColorRGBA{178, 10, 50, 255}));
    EXPECT_EQ(Tinted(module, particles)[1], (ColorRGBA{95, 52, 50, 255}));
    particles.remainingLife[0] = 0.9f;
    EXPECT_EQ(Tinted(module, particles)[0], (ColorRGBA{178, 10, 50, 255}));

    // A gradient whose keys all lie at one time has no segment to blend in: opaque white, whatever the key's colour.
    module.gradient.minMaxState = kGradientGradient;
    const GradientColorKey red[] = {{{1.0f, 0.0f, 0.0f, 1.0f}, 0.5f}, {{1.0f, 0.0f, 0.0f, 1.0f}, 0.5f}};
    const GradientAlphaKey half[] = {{0.5f, 0.5f}, {0.5f, 0.5f}};
    module.gradient.maxGradient.SetKeys(red, half);
    EXPECT_EQ(Tinted(module, particles)[0], kWhite);
}

// The age is rounded to the table's 65535 steps: 0.4980636 of the way is step 32640.6, rounded to 32641, the first
// step at which the fade is 128 of 256 of the way down (32640 would still be 127).
TEST(ColorModuleTest, TheAgeIsRoundedToTheNearestStepOfTheTable)
{
    ColorModule module;
    module.gradient.minMaxState = kGradientGradient;
    module.gradient.maxGradient = FadingWhite();
    ParticleBuffer particles;
    AddTestParticle(particles, {.age = 32640.6f / 65535.0f});
    EXPECT_EQ(Tinted(module, particles)[0].a, 127);
}

TEST(ColorModuleTest, AGradientOfThreeKeysBlendsWithinTheSegmentOfEachAge)
{
    ColorModule module;
    module.gradient.minMaxState = kGradientGradient;
    const GradientAlphaKey keys[] = {{1.0f, 0.0f}, {0.0f, 0.5f}, {1.0f, 1.0f}};
    module.gradient.maxGradient.SetAlphaKeys(keys);
    ParticleBuffer particles;
    for (const float age : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
        AddTestParticle(particles, {.age = age});
    const std::vector<ColorRGBA> colors = Tinted(module, particles);
    const int expected[] = {255, 127, 0, 127, 255};
    for (std::size_t i = 0; i < colors.size(); ++i)
        EXPECT_NEAR(colors[i].a, expected[i], 1) << "age " << i * 0.25f;
}

Gradient Solid(const ColorRGBAf& color)
{
    Gradient gradient;
    const GradientColorKey keys[] = {{color, 0.0f}, {color, 1.0f}};
    gradient.SetColorKeys(keys);
    return gradient;
}

TEST(ColorModuleTest, BetweenTwoGradientsTheParticlesByteBlendsFromTheMinToTheMax)
{
    ColorModule module;
    module.gradient.minMaxState = kGradientRandomBetweenGradients;
    module.gradient.minGradient = Solid({0.0f, 0.0f, 0.0f, 1.0f});
    module.gradient.maxGradient = Solid({1.0f, 1.0f, 1.0f, 1.0f});
    ParticleBuffer particles;
    AddTestParticle(particles, {.age = 0.5f, .seed = 11});
    // 228 of 256 of the way from black for seed 11: floor(228 * 255 / 256) = 227, kept by a white render colour.
    EXPECT_EQ(Tinted(module, particles)[0], (ColorRGBA{227, 227, 227, 255}));
}

TEST(ColorModuleTest, KeysInsideTheLifeHoldTheirColoursBeforeTheFirstAndAfterTheLast)
{
    ColorModule module;
    module.gradient.minMaxState = kGradientGradient;
    const GradientColorKey colorKeys[] = {{{1.0f, 1.0f, 1.0f, 1.0f}, 0.25f}, {{1.0f, 1.0f, 1.0f, 1.0f}, 0.75f}};
    const GradientAlphaKey alphaKeys[] = {{1.0f, 0.25f}, {0.0f, 0.75f}};
    module.gradient.maxGradient.SetKeys(colorKeys, alphaKeys);
    ParticleBuffer particles;
    for (const float age : {0.0f, 0.1f, 0.5f, 0.9f, 1.0f})
        AddTestParticle(particles, {.age = age});
    const std::vector<ColorRGBA> colors = Tinted(module, particles);
    const int expected[] = {255, 255, 127, 0, 0};
    for (std::size_t i = 0; i < colors.size(); ++i)
        EXPECT_NEAR(colors[i].a, expected[i], 1) << i;
}

TEST(ColorModuleTest, ColourBySpeedBlendsByAByteOfItsOwn)
{
    ColorModule byAge;
    ColorBySpeedModule bySpeed;
    for (MinMaxGradient* gradient : {&byAge.gradient, &bySpeed.gradient})
    {
        gradient->minMaxState = kGradientRandomBetweenColors;
        gradient->minColor = {0, 0, 0, 255};
        gradient->maxColor = {255, 255, 255, 255};
    }
    ParticleBuffer particles;
    for (std::uint32_t seed = 1; seed <= 8; ++seed)
        AddTestParticle(particles, {.age = 0.5f, .seed = seed});
    std::vector<ColorRGBA> speedColors(particles.GetCount(), kWhite);
    bySpeed.MultiplyColorsBySpeed(particles, speedColors, 0, speedColors.size());
    const std::vector<ColorRGBA> ageColors = Tinted(byAge, particles);
    int same = 0;
    for (std::size_t i = 0; i < particles.GetCount(); ++i)
    {
        same += ageColors[i] == speedColors[i] ? 1 : 0;
        // The same particle keeps its blend from frame to frame.
        std::vector<ColorRGBA> again(particles.GetCount(), kWhite);
        bySpeed.MultiplyColorsBySpeed(particles, again, i, i + 1);
        EXPECT_EQ(again[i], speedColors[i]) << i;
        // Only the colours asked for are tinted.
        for (std::size_t other = 0; other < again.size(); ++other)
        {
            if (other != i)
            {
                EXPECT_EQ(again[other], kWhite) << i << " " << other;
            }
        }
    }
    EXPECT_LT(same, 2);

    // Seed 11 draws byte 144 of 256 with this module's salt (worked out by a separate model): from (0, 100, 50) to
    // (200, 0, 50), floor(144 x 200 / 256) = 112 and 100 + floor(144 x -100 / 256) = 43.
    bySpeed.gradient.minColor = {0, 100, 50, 255};
    bySpeed.gradient.maxColor = {200, 0, 50, 255};
    ParticleBuffer eleven;
    AddTestParticle(eleven, {.age = 0.5f, .seed = 11});
    std::vector<ColorRGBA> drawn(1, kWhite);
    bySpeed.MultiplyColorsBySpeed(eleven, drawn, 0, 1);
    EXPECT_EQ(drawn[0], (ColorRGBA{112, 43, 50, 255}));
}

TEST(ColorModuleTest, ColourBySpeedMapsTheSpeedRange)
{
    // Both modules start switched off, and by speed reads speeds 0 to 1: half a unit a second is the middle.
    EXPECT_FALSE(ColorModule().enabled);
    ColorBySpeedModule module;
    EXPECT_FALSE(module.enabled);
    module.gradient.minMaxState = kGradientGradient;
    module.gradient.maxGradient = FadingWhite();
    ParticleBuffer slow;
    AddTestParticle(slow, {.motion = {0.5f, 0, 0}});
    std::vector<ColorRGBA> halfway(1, kWhite);
    module.MultiplyColorsBySpeed(slow, halfway, 0, 1);
    EXPECT_EQ(halfway[0].a, 127);

    module.gradient.maxGradient = FadingWhite();
    module.range = {0.0f, 10.0f};
    ParticleBuffer particles;
    AddTestParticle(particles, {});
    AddTestParticle(particles, {.motion = {0, 3, 0}, .extraMotion = {0, 2, 0}});
    AddTestParticle(particles, {.motion = {0, 0, 40}});
    std::vector<ColorRGBA> colors(3, kWhite);
    module.MultiplyColorsBySpeed(particles, colors, 0, 3);
    EXPECT_EQ(colors[0].a, 255);
    EXPECT_EQ(colors[1].a, 127);
    EXPECT_EQ(colors[2].a, 0);

    // A range that starts above rest: its low end maps to the start, its middle to the middle.
    module.range = {2.0f, 10.0f};
    ParticleBuffer shifted;
    AddTestParticle(shifted, {.motion = {2, 0, 0}});
    AddTestParticle(shifted, {.motion = {0, 6, 0}});
    AddTestParticle(shifted, {.motion = {0, 0, 12}});
    colors.assign(3, kWhite);
    module.MultiplyColorsBySpeed(shifted, colors, 0, 3);
    EXPECT_EQ(colors[0].a, 255);
    EXPECT_EQ(colors[1].a, 127);
    EXPECT_EQ(colors[2].a, 0);

    for (const auto& [stored, read] : {std::pair{Vector2f(5, 5), Vector2f(4.999f, 5)}, {{6, 5}, {4.999f, 5}}})
    {
        module.range = stored;
        module.Validate();
        EXPECT_EQ(module.range, read);
    }
}

// Each drawing module takes a particle's share of a random range with a salt of its own, so that a particle's size,
// size by speed, frame and row are not tied to one another.
TEST(SizeModuleTest, EachDrawingModuleTakesTheParticlesShareWithItsOwnSalt)
{
    constexpr std::uint32_t kSizeSalt = 0x8D2C8431u;
    constexpr std::uint32_t kSizeBySpeedSalt = 0xF3857F6Fu;
    constexpr std::uint32_t kFrameSalt = 0x13740583u;
    constexpr std::uint32_t kRowSalt = 0xAF502044u;
    ParticleBuffer particles;
    for (const std::uint32_t seed : {5u, 9u, 40u, 77u})
        AddTestParticle(particles, {.age = 0.5f, .seed = seed});
    const std::size_t count = particles.GetCount();

    SizeModule size;
    size.curve = Between(0.0f, 4.0f);
    std::vector<float> sizes(count, 1.0f);
    size.ScaleSizes(particles, sizes, 0, count);
    SizeBySpeedModule bySpeed;
    bySpeed.curve = Between(0.0f, 4.0f);
    std::vector<float> speedSizes(count, 1.0f);
    bySpeed.ScaleSizesBySpeed(particles, speedSizes, 0, count);
    UVModule sheet;
    sheet.frameOverTime = Between(0.0f, 0.999f);
    const std::vector<float> frames = Frames(sheet, particles);
    UVModule rows;
    rows.animationType = UVModule::kSingleRow;
    rows.randomRow = true;
    rows.tilesX = 2;
    rows.tilesY = 4;
    rows.frameOverTime = MinMaxCurve();
    rows.frameOverTime.scalar = 0.0f;
    rows.Validate();
    const std::vector<float> rowStarts = Frames(rows, particles);
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint32_t seed = particles.seed[i];
        EXPECT_NEAR(sizes[i], 4.0f * ParticleRandom::ParticleValue(seed, kSizeSalt), 1e-5f) << seed;
        EXPECT_NEAR(speedSizes[i], 4.0f * ParticleRandom::ParticleValue(seed, kSizeBySpeedSalt), 1e-5f) << seed;
        EXPECT_NEAR(frames[i], 0.999f * ParticleRandom::ParticleValue(seed, kFrameSalt), 1e-5f) << seed;
        const int row = std::min(3, static_cast<int>(4.0f * ParticleRandom::ParticleValue(seed, kRowSalt)));
        EXPECT_EQ(CellOf(rowStarts[i], rows) / rows.tilesX, row) << seed;
    }
}

TEST(SizeModuleTest, SizesFollowTheCurveAndNeverGoNegative)
{
    ParticleBuffer particles;
    AddTestParticle(particles, {.age = 0.5f});
    AddTestParticle(particles, {.motion = {0, 0, 9}});
    std::vector<float> sizes = {2.0f, 2.0f};

    SizeModule size;
    size.curve.scalar = -2.0f;
    size.ScaleSizes(particles, sizes, 0, 2);
    EXPECT_EQ(sizes[0], 0.0f);

    size.curve.scalar = 1.0f;
    size.curve.minMaxState = kMinMaxCurve;
    size.curve.maxCurve = StraightCurve(1.0f, 3.0f);
    size.curve.BuildTwoSegmentForms();
    sizes = {2.0f, 2.0f};
    size.ScaleSizes(particles, sizes, 0, 2);
    EXPECT_FLOAT_EQ(sizes[0], 4.0f);
    EXPECT_FLOAT_EQ(sizes[1], 2.0f);
    // Half of a life of 2 s.
    ParticleBuffer older;
    AddTestParticle(older, {.age = 0.5f, .life = 2.0f});
    std::vector<float> olderSize = {2.0f};
    size.ScaleSizes(older, olderSize, 0, 1);
    EXPECT_FLOAT_EQ(olderSize[0], 4.0f);

    // A range of no width is widened; at rest the curve's start, faster than the range its end.
    SizeBySpeedModule bySpeed;
    bySpeed.curve = size.curve;
    bySpeed.range = {2.0f, 2.0f};
    bySpeed.Validate();
    EXPECT_EQ(bySpeed.range, Vector2f(1.999f, 2.0f));
    sizes = {1.0f, 1.0f};
    bySpeed.ScaleSizesBySpeed(particles, sizes, 0, 2);
    EXPECT_FLOAT_EQ(sizes[0], 1.0f);
    EXPECT_FLOAT_EQ(sizes[1], 3.0f);

    // Slower than the range, a falling curve holds its start; faster, its end.
    bySpeed.curve.maxCurve = StraightCurve(3.0f, 1.0f);
    bySpeed.curve = ReadBack(bySpeed.curve);
    bySpeed.range = {4.0f, 6.0f};
    sizes = {1.0f, 1.0f};
    bySpeed.ScaleSizesBySpeed(particles, sizes, 0, 2);
    EXPECT_FLOAT_EQ(sizes[0], 3.0f);
    EXPECT_FLOAT_EQ(sizes[1], 1.0f);
}

TEST(SizeModuleTest, ARandomSizeIsTheParticlesOwnAndSpeedIsReadFromItsRange)
{
    // Random between 1 and 3, by each particle's random of the size salt.
    ParticleBuffer particles;
    AddTestParticle(particles, {.seed = 11});
    AddTestParticle(particles, {.seed = 12});
    SizeModule size;
    size.curve.minMaxState = kMinMaxRandomBetweenConstants;
    const Keyframe low[] = {{0.0f, 1.0f}};
    const Keyframe high[] = {{0.0f, 3.0f}};
    size.curve.minCurve.SetKeys(low);
    size.curve.maxCurve.SetKeys(high);
    size.curve = ReadBack(size.curve);
    std::vector<float> sizes = {2.0f, 2.0f};
    size.ScaleSizes(particles, sizes, 0, 2);
    for (std::size_t i = 0; i < 2; ++i)
    {
        const float r = ParticleRandom::ParticleValue(particles.seed[i], SizeModule::kCurveSalt);
        EXPECT_FLOAT_EQ(sizes[i], 2.0f * (1.0f + 2.0f * r)) << i;
    }

    // The speed of both motions, from a range of 2 to 6, along a curve from -1 to 3 whose negative start draws nothing.
    struct Case
    {
        Vector3f motion;
        Vector3f extraMotion;
        float size;
    };
    const Case cases[] = {
        {{0, 3, 0}, {0, 1, 0}, 1.0f},
        {{0, 1, 0}, {0, 0, 0}, 0.0f},
        {{0, 9, 0}, {0, 0, 0}, 3.0f},
        {{0, 4, 0}, {0, 1, 0}, 2.0f},
    };
    SizeBySpeedModule bySpeed;
    bySpeed.curve.minMaxState = kMinMaxCurve;
    bySpeed.curve.maxCurve = StraightCurve(-1.0f, 3.0f);
    bySpeed.curve = ReadBack(bySpeed.curve);
    bySpeed.range = {2.0f, 6.0f};
    for (const Case& c : cases)
    {
        ParticleBuffer moving;
        AddTestParticle(moving, {.motion = c.motion, .extraMotion = c.extraMotion});
        std::vector<float> scaled = {1.0f};
        bySpeed.ScaleSizesBySpeed(moving, scaled, 0, 1);
        EXPECT_FLOAT_EQ(scaled[0], c.size) << c.motion.y;
    }
}

TEST(UVModuleTest, AFreshSheetIsOneCellRunOnceOverTheWholeSheetOrARandomRow)
{
    const UVModule sheet;
    EXPECT_EQ(sheet.tilesX, 1);
    EXPECT_EQ(sheet.tilesY, 1);
    EXPECT_EQ(sheet.animationType, UVModule::kWholeSheet);
    EXPECT_EQ(sheet.rowIndex, 0);
    EXPECT_EQ(sheet.cycles, 1.0f);
    EXPECT_TRUE(sheet.randomRow);
    EXPECT_FALSE(sheet.enabled);
    const SizeBySpeedModule bySpeed;
    EXPECT_EQ(bySpeed.range, Vector2f(0.0f, 1.0f));
}

TEST(UVModuleTest, StoredSettingsAreBroughtOntoTheSheet)
{
    UVModule module;
    module.tilesX = 0;
    module.tilesY = -2;
    module.Validate();
    EXPECT_EQ(module.tilesY, 1);
    module.tilesY = 3;
    module.rowIndex = 7;
    module.cycles = 0.5f;
    module.animationType = 5;
    module.frameOverTime.scalar = 2.0f;
    module.Validate();
    EXPECT_EQ(module.tilesX, 1);
    EXPECT_EQ(module.rowIndex, 2);
    EXPECT_EQ(module.cycles, 1.0f);
    EXPECT_EQ(module.animationType, UVModule::kSingleRow);
    EXPECT_EQ(module.frameOverTime.scalar, 1.0f);
    // And from below.
    module.animationType = -1;
    module.rowIndex = -3;
    module.frameOverTime.scalar = -0.5f;
    module.Validate();
    EXPECT_EQ(module.animationType, UVModule::kWholeSheet);
    EXPECT_EQ(module.rowIndex, 0);
    EXPECT_EQ(module.frameOverTime.scalar, 0.0f);
    // The curve's closed forms follow the scalar brought onto the sheet: a straight curve read with a scalar of 2 runs
    // from 0 to 1.
    ParticleBuffer particles;
    AddTestParticle(particles, {.age = 0.25f});
    UVModule stored;
    stored.frameOverTime.minMaxState = kMinMaxCurve;
    stored.frameOverTime.maxCurve = StraightCurve(0.0f, 1.0f);
    stored.frameOverTime.scalar = 2.0f;
    stored.frameOverTime = ReadBack(stored.frameOverTime);
    ASSERT_TRUE(stored.frameOverTime.IsOptimized());
    stored.Validate();
    EXPECT_FLOAT_EQ(Frames(stored, particles)[0], 0.25f);
    for (const auto& [stored, read] : {std::pair{2.7f, 2.0f}, {std::nanf(""), 1.0f}, {-4.0f, 1.0f}})
    {
        module.cycles = stored;
        module.Validate();
        EXPECT_EQ(module.cycles, read);
    }
}

TEST(UVModuleTest, FramesRunOverTheSheetOrAlongOneRow)
{
    ParticleBuffer particles;
    AddTestParticle(particles, {.age = 0.0f});
    AddTestParticle(particles, {.age = 0.5f});
    AddTestParticle(particles, {.age = 1.0f});
    UVModule module;
    module.tilesX = 4;
    module.tilesY = 2;
    EXPECT_EQ(Frames(module, particles), std::vector<float>(3, 0.0f));

    module.frameOverTime.minMaxState = kMinMaxCurve;
    module.frameOverTime.maxCurve = StraightCurve(0.0f, 1.0f);
    module.Validate();
    module.frameOverTime.BuildTwoSegmentForms();
    std::vector<float> frames = Frames(module, particles);
    EXPECT_FLOAT_EQ(frames[1], 0.5f);
    EXPECT_EQ(frames[2], 0.0f);
    // Two cycles in a life: the second half runs over the sheet again.
    module.cycles = 2.0f;
    particles.remainingLife[1] = 0.25f;
    EXPECT_FLOAT_EQ(Frames(module, particles)[1], 0.5f);
    particles.remainingLife[1] = 0.5f;
    module.cycles = 1.0f;
    // A kind of animation the sheet does not know writes nothing.
    module.animationType = 2;
    EXPECT_EQ(Frames(module, particles), std::vector<float>(3, -1.0f));
    module.animationType = UVModule::kWholeSheet;

    module.tilesY = 4;
    module.animationType = UVModule::kSingleRow;
    module.randomRow = false;
    module.rowIndex = 2;
    frames = Frames(module, particles);
    EXPECT_FLOAT_EQ(frames[0], 0.5f);
    EXPECT_FLOAT_EQ(frames[1], 0.625f);
}

TEST(UVModuleTest, EveryRowOfASheetShowsItsOwnCells)
{
    // Taking the row back out of its share rounded most rows of a 5 x 5 sheet one too low; a random value of
    // exactly 1 (seed 148879 for the row's salt) pointed one row past the sheet.
    ParticleBuffer particles;
    AddTestParticle(particles, {.age = 0.0f, .seed = 148879});
    for (const int size : {3, 5, 7, 10})
    {
        UVModule module;
        module.tilesX = size;
        module.tilesY = size;
        module.animationType = UVModule::kSingleRow;
        module.randomRow = false;
        for (int row = 0; row < size; ++row)
        {
            module.rowIndex = row;
            EXPECT_EQ(CellOf(Frames(module, particles)[0], module), row * size) << size << " rows, row " << row;
        }
        module.randomRow = true;
        EXPECT_EQ(CellOf(Frames(module, particles)[0], module), (size - 1) * size);
    }
}

TEST(UVModuleTest, ARandomRowIsTheParticlesOwn)
{
    // Each particle's row on a 4 x 4 sheet comes from its random of the row salt, not of the frame's.
    ParticleBuffer particles;
    for (const std::uint32_t seed : {1u, 2u, 3u, 40u, 500u, 6000u})
        AddTestParticle(particles, {.seed = seed});
    UVModule module;
    module.tilesX = 4;
    module.tilesY = 4;
    module.animationType = UVModule::kSingleRow;
    const std::vector<float> frames = Frames(module, particles);
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        const float r = ParticleRandom::ParticleValue(particles.seed[i], UVModule::kRowSalt);
        EXPECT_EQ(CellOf(frames[i], module), 4 * static_cast<int>(std::floor(4.0f * r))) << particles.seed[i];
    }
}
} // namespace
