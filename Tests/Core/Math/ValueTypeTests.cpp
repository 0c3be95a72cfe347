/*
 * Checks the small value types at their limits: conversion to integers and colour bytes, rectangle
 * overlap, and vector steps and normalising. The cases are independent and concentrate on NaN,
 * infinity, overflow and lengths near zero.
 */
#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Rectf.h"
#include "Core/Math/Vector3f.h"
#include "Tests/Support/MathMatchers.h"

#include <climits>

TEST(Scalar, ConvertingToAnIntegerTruncatesAndSaturates)
{
    // A plain cast of an out-of-range float or NaN is undefined in C++, so these have to be caught
    // before converting. 2147483648 is one more than INT_MAX.
    const std::pair<float, int> cases[] = {
        {2.9f, 2}, {-2.9f, -2}, {NAN, 0}, {2147483648.0f, INT_MAX}, {kInfinity, INT_MAX}, {-3e9f, INT_MIN}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(SaturateToInteger(value), expected) << value;
    EXPECT_EQ(SaturateToInteger<std::uint32_t>(-1.5), 0u);
}

TEST(Color, ChannelsAreClampedAndRoundedHalfUp)
{
    EXPECT_EQ(ColorRGBA().FromColorRGBAf({1.2f, -0.3f, 0.5f, 1}), (ColorRGBA{255, 0, 128, 255}));
    // 0.998 * 255 = 254.49 rounds down and 0.002 * 255 = 0.51 rounds up; NaN becomes 0.
    EXPECT_EQ(ColorRGBA().FromColorRGBAf({0.998f, 0.002f, NAN, kInfinity}), (ColorRGBA{254, 1, 0, 255}));
}

TEST(Rect, TheOverlapNeverHasANegativeSize)
{
    Rectf rect{0, 0, 4, 4};
    rect.Intersect({1, 2, 10, 1});
    EXPECT_EQ(rect, (Rectf{1, 2, 3, 1}));
    // Without overlap the position is still the larger of the two starts, and the size stops at 0.
    rect.Intersect({8, 8, 1, 1});
    EXPECT_EQ(rect, (Rectf{8, 8, 0, 0}));
}

TEST(Vector, MovingTowardsATargetStopsAtIt)
{
    EXPECT_THAT(MoveTowards({}, {3, 4, 0}, 2.5f), IsCloseTo(Vector3f(1.5f, 2, 0)));
    EXPECT_EQ(MoveTowards({}, {3, 4, 0}, 6), Vector3f(3, 4, 0));
    EXPECT_EQ(MoveTowards({}, {1e-6f, 0, 0}, 0), Vector3f::kZero);
}

TEST(Vector, RotatingTowardsATargetLimitsAngleAndLengthApart)
{
    // The angle and the length move separately: 30 degrees round and from length 1 to 2 gives 2 *
    // (cos 30, sin 30).
    EXPECT_THAT(RotateTowards({1, 0, 0}, {0, 5, 0}, kPi / 6, 1), IsCloseTo(Vector3f(std::sqrt(3.0f), 1, 0)));
    EXPECT_THAT(RotateTowards({5, 0, 0}, {0, 1, 0}, kPi, 1), IsCloseTo(Vector3f(0, 4, 0)));
    // A zero vector has no direction to turn from, so it takes the target's at once, even with an
    // angle limit of 0.
    EXPECT_THAT(RotateTowards({}, {0, 5, 0}, 0, 2), IsCloseTo(Vector3f(0, 2, 0)));
    EXPECT_THAT(RotateTowards({1, 0, 0}, {-1, 0, 0}, kPi / 2, 0), IsCloseTo(Vector3f(0, 0, -1)));
    EXPECT_THAT(RotateTowards({0, 0, 1}, {0, 0, -1}, kPi / 2, 0), IsCloseTo(Vector3f(-1, 0, 0)));
    // Opposite directions turn about the perpendicular of the current one that lies in its own two largest axes.
    EXPECT_THAT(RotateTowards({0, 0.6f, 0.8f}, {0, -0.6f, -0.8f}, kPi / 2, 0), IsCloseTo(Vector3f(-1, 0, 0)));
    EXPECT_THAT(RotateTowards({1, 0, 0}, {3, 0, 0}, 1, 1), IsCloseTo(Vector3f(2, 0, 0)));
}

TEST(Vector, RobustNormalisationSurvivesZeroAndHugeVectors)
{
    float inverse = -1;
    // Too short a vector gives the y axis and an inverse length of 0, which callers can test for.
    EXPECT_EQ(NormalizeRobust({1e-6f, 0, 0}, inverse), Vector3f::kYAxis);
    EXPECT_EQ(inverse, 0);
    EXPECT_THAT(NormalizeRobust({3, -4, 0}, inverse), IsCloseTo(Vector3f(0.6f, -0.8f, 0)));
    EXPECT_FLOAT_EQ(inverse, 0.2f);
    // Squaring 3e30 overflows a float, so the vector must be scaled down before its length is
    // taken.
    EXPECT_THAT(NormalizeRobust({0, 3e30f, 4e30f}).unit, IsCloseTo(Vector3f(0, 0.6f, 0.8f)));
}
