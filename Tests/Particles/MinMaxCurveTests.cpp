#include "Particles/MinMaxCurve.h"
#include "Tests/Objects/Transfer/StoredForm.h"

#include <gtest/gtest.h>

namespace
{
AnimationCurve Curve(std::initializer_list<Keyframe> keys)
{
    AnimationCurve curve;
    curve.SetKeys(std::span<const Keyframe>(keys.begin(), keys.size()));
    return curve;
}

MinMaxCurve Read(MinMaxCurve stored)
{
    return Load(Store(stored), MinMaxCurve());
}
} // namespace

TEST(TwoSegmentCubicTest, ThreeKeysSplitAtTheMiddleKey)
{
    const AnimationCurve curve = Curve({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    TwoSegmentCubic form;
    ASSERT_TRUE(form.Build(curve, 2.0f));
    EXPECT_EQ(form.split, 0.5f);
    for (const float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
        EXPECT_NEAR(form.Evaluate(t), 2.0f * curve.Evaluate(t), 1e-5f) << t;
}

TEST(TwoSegmentCubicTest, CurvesThatDoNotSpanZeroToOneOrHaveFourKeysDoNotQualify)
{
    TwoSegmentCubic form;
    EXPECT_FALSE(form.Build(Curve({{0.2f, 1.0f}, {1.0f, 0.0f}}), 1.0f));
    EXPECT_FALSE(form.Build(Curve({{0.0f, 0.0f}, {0.3f, 1.0f}, {0.6f, 1.0f}, {1.0f, 0.0f}}), 1.0f));
    EXPECT_TRUE(form.Build(Curve({{0.0f, 3.0f}, {1.0f, 3.0f}}), 1.0f));
    EXPECT_EQ(form.split, 1.0f);
}

TEST(TwoSegmentCubicTest, IntegralsOfAConstantAreLinearAndQuadratic)
{
    TwoSegmentCubic form;
    ASSERT_TRUE(form.Build(Curve({{0.0f, 3.0f}, {1.0f, 3.0f}}), 1.0f));
    TwoSegmentCubic once = form;
    once.Integrate();
    EXPECT_NEAR(once.EvaluateIntegral(0.5f), 1.5f, 1e-6f);
    TwoSegmentCubic twice = form;
    twice.DoubleIntegrate();
    EXPECT_NEAR(twice.EvaluateDoubleIntegral(1.0f), 1.5f, 1e-6f);
}

TEST(MinMaxCurveTest, AReadCurveUsesItsClosedFormWhenItQualifies)
{
    MinMaxCurve stored;
    stored.minMaxState = kMinMaxCurve;
    stored.scalar = 2.0f;
    stored.maxCurve = Curve({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    const MinMaxCurve read = Read(stored);
    EXPECT_TRUE(read.IsOptimized());
    EXPECT_NEAR(read.Evaluate(0.5f, 0.7f), 2.0f, 1e-5f);

    stored.maxCurve = Curve({{0.2f, 1.0f}, {1.0f, 1.0f}});
    const MinMaxCurve late = Read(stored);
    EXPECT_FALSE(late.IsOptimized());
    EXPECT_NEAR(late.Evaluate(0.5f, 0.0f), 2.0f, 1e-5f);
}

TEST(MinMaxCurveTest, StatesChooseConstantsAndCurves)
{
    MinMaxCurve curve;
    curve.scalar = 4.0f;
    EXPECT_EQ(curve.Evaluate(0.3f, 0.9f), 4.0f);

    curve.minMaxState = kMinMaxRandomBetweenConstants;
    curve.minCurve = Curve({{0.0f, 1.0f}});
    curve.maxCurve = Curve({{0.0f, 3.0f}});
    EXPECT_EQ(curve.Evaluate(0.3f, 0.0f), 4.0f);
    EXPECT_EQ(curve.Evaluate(0.8f, 0.5f), 8.0f);

    // A curve without keys counts as 0.
    curve.minCurve = AnimationCurve();
    EXPECT_EQ(curve.Evaluate(0.3f, 0.0f), 0.0f);
}
