#include "Particles/MinMaxCurve.h"
#include "Particles/SegmentedCubic.h"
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

TEST(SegmentedCubicTest, KeysInsideTheRangeGetFlatSegmentsBeforeAndAfter)
{
    SegmentedCubic form;
    ASSERT_TRUE(form.Build(Curve({{0.2f, 2.0f}, {0.8f, 2.0f}}), 1.0f));
    EXPECT_EQ(form.count, 3);
    EXPECT_EQ(form.ends[0], 0.2f);
    EXPECT_EQ(form.ends[2], SegmentedCubic::kLastEnd);
    ASSERT_TRUE(form.Build(Curve({{0.0f, 0.0f}, {0.3f, 1.0f}, {0.6f, 1.0f}, {1.0f, 0.0f}}), 1.0f));
    EXPECT_EQ(form.count, 3);

    std::vector<Keyframe> many;
    for (int i = 0; i <= 9; ++i)
        many.push_back({static_cast<float>(i) / 9.0f, 1.0f});
    AnimationCurve tooMany;
    tooMany.SetKeys(many);
    EXPECT_FALSE(SegmentedCubic::Qualifies(tooMany));
    EXPECT_FALSE(form.Build(tooMany, 1.0f));
    EXPECT_EQ(form.count, 3);
}

TEST(SegmentedCubicTest, IntegralsOfAConstantCrossEverySegment)
{
    // A constant 2 in three segments: the integral is 2t and the double integral t^2.
    SegmentedCubic once;
    ASSERT_TRUE(once.Build(Curve({{0.2f, 2.0f}, {0.8f, 2.0f}}), 1.0f));
    SegmentedCubic twice = once;
    once.Integrate();
    twice.DoubleIntegrate();
    for (const float t : {0.1f, 0.2f, 0.5f, 0.9f, 1.0f})
    {
        EXPECT_NEAR(once.EvaluateIntegral(t), 2.0f * t, 1e-5f) << t;
        EXPECT_NEAR(twice.EvaluateDoubleIntegral(t), t * t, 1e-5f) << t;
    }
    EXPECT_EQ(once.EvaluateIntegral(1.5f), 1.0f);
}
