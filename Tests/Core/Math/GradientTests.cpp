/*
 * Checks how a gradient stores its colour and alpha keys, how it evaluates them, and how its two
 * key lists merge into one lookup table. Setting keys clamps and sorts their times and stores them
 * as 16-bit values from 0 to 65535; evaluation then blends each list separately and joins the
 * results as 8-bit channels.
 */
#include "Core/Math/OptimizedGradient.h"

#include <gmock/gmock.h>

#include <vector>

using testing::ElementsAre;

namespace
{
using ColorKeys = std::vector<GradientColorKey>;
using AlphaKeys = std::vector<GradientAlphaKey>;

constexpr ColorRGBAf kRed{1, 0, 0, 0};
constexpr ColorRGBAf kGreen{0, 1, 0, 0};
constexpr ColorRGBAf kBlue{0, 0, 1, 0};
} // namespace

TEST(Gradient, StartsAsOpaqueWhite)
{
    for (const float time : {-1.0f, 0.4f, 2.0f, NAN})
        EXPECT_EQ(Gradient().Evaluate(time), (ColorRGBA{255, 255, 255, 255}));
    EXPECT_THAT(Gradient().GetColorTimes(), ElementsAre(0, 65535));
    EXPECT_THAT(Gradient().GetAlphaTimes(), ElementsAre(0, 65535));
}

TEST(Gradient, KeysAreSortedWithTheirColoursAndEqualTimesKeepTheirOrder)
{
    // Time 1.5 is clamped to 65535, and 0.5 becomes 32767.5, rounded up to 32768. Green stays
    // ahead of blue because it was given first. The alpha of 0 in the inputs is replaced by 1,
    // since opacity has its own keys.
    Gradient gradient;
    gradient.SetColorKeys(ColorKeys{{kRed, 1.5f}, {kGreen, 0.5f}, {kBlue, 0.5f}});
    EXPECT_THAT(gradient.GetColorTimes(), ElementsAre(32768, 32768, 65535));
    EXPECT_EQ(gradient.GetColorKey(0).color, (ColorRGBAf{0, 1, 0, 1}));
    EXPECT_EQ(gradient.GetColorKey(2).color, (ColorRGBAf{1, 0, 0, 1}));
    EXPECT_EQ(gradient.GetAlphaKey(0).alpha, 1);
}

TEST(Gradient, AlwaysHasTwoToEightKeys)
{
    Gradient gradient;
    gradient.SetKeys(ColorKeys(10, {kRed, 0.5f}), AlphaKeys{{0.5f, 0.3f}});
    EXPECT_EQ(gradient.GetColorTimes().size(), 8u);
    EXPECT_THAT(gradient.GetAlphaTimes(), ElementsAre(0, 65535));

    // An empty list still leaves two keys, and they keep the red set before. The alpha of 128
    // comes from the single alpha key of 0.5 above.
    gradient.SetColorKeys({});
    EXPECT_THAT(gradient.GetColorTimes(), ElementsAre(0, 65535));
    EXPECT_EQ(gradient.Evaluate(1), (ColorRGBA{255, 0, 0, 128}));

    // A single key's colour holds over the whole range.
    gradient.SetColorKeys(ColorKeys{{kBlue, 0.2f}});
    EXPECT_THAT(gradient.GetColorTimes(), ElementsAre(0, 65535));
    EXPECT_EQ(gradient.Evaluate(1), (ColorRGBA{0, 0, 255, 128}));
}

TEST(Gradient, ColourAndAlphaBlendBetweenTheirOwnKeys)
{
    Gradient gradient;
    gradient.SetKeys(ColorKeys{{kRed, 0.25f}, {kBlue, 0.75f}}, AlphaKeys{{0, 0}, {1, 0.5f}});
    EXPECT_EQ(gradient.Evaluate(0), (ColorRGBA{255, 0, 0, 0}));
    EXPECT_EQ(gradient.Evaluate(0.25f), (ColorRGBA{255, 0, 0, 127}));
    EXPECT_EQ(gradient.Evaluate(0.5f), (ColorRGBA{127, 0, 127, 255}));
    EXPECT_EQ(gradient.Evaluate(1), (ColorRGBA{0, 0, 255, 255}));
}

TEST(Gradient, ItsTableHasOneEntryForEachDistinctKeyTime)
{
    Gradient gradient;
    gradient.SetAlphaKeys(AlphaKeys{{1, 0}, {0, 0.5f}, {1, 1}});
    OptimizedGradient table;
    table.Init(gradient);
    // The colour times 0 and 65535 coincide with alpha times, so the merge adds just 32768.
    ASSERT_THAT(std::span(table.times).first(table.count), ElementsAre(0, 32768, 65535));
    // Entry i belongs to the stretch that ends at time i, so the check starts from entry 1.
    EXPECT_THAT(std::span(table.inverseLengths).subspan(1, 2), ElementsAre(513, 513));
    EXPECT_EQ(table.colors[1], (ColorRGBA{255, 255, 255, 0}));
}
