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

TEST(MinMaxCurveTest, RangesCoverTheValueAndItsIntegralsOverTheAge)
{
    // A constant still reads its curve: the default one gives the scalar itself.
    MinMaxCurve constant;
    constant.scalar = 3.0f;
    EXPECT_EQ(constant.GetRange().lowest, 3.0f);
    EXPECT_EQ(constant.GetRange().highest, 3.0f);
    // The integral of a constant v over 0..1 runs from 0 to v, whichever its sign.
    for (const float value : {2.0f, -2.0f})
    {
        MinMaxCurve stored;
        stored.scalar = value;
        const MinMaxCurve flat = Read(stored);
        const ParticleRange integral = flat.GetIntegralRange();
        EXPECT_NEAR(integral.lowest, std::min(0.0f, value), 1e-5f) << value;
        EXPECT_NEAR(integral.highest, std::max(0.0f, value), 1e-5f) << value;
        const ParticleRange twice = flat.GetDoubleIntegralRange();
        EXPECT_NEAR(twice.lowest, std::min(0.0f, value / 2.0f), 1e-5f) << value;
        EXPECT_NEAR(twice.highest, std::max(0.0f, value / 2.0f), 1e-5f) << value;
    }

    // A hump from 0 up to 1 at the middle and back: its top is found inside the segments, and its integral is
    // largest at the end, where the smooth hump has covered half. Read, so that it uses its closed form; a four-key
    // version goes through the segmented one.
    MinMaxCurve hump;
    hump.minMaxState = kMinMaxCurve;
    hump.maxCurve = Curve({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    MinMaxCurve four = hump;
    four.maxCurve = Curve({{0.0f, 0.0f}, {0.25f, 1.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    struct Case
    {
        MinMaxCurve curve;
        bool optimized;
        float area;
    };
    for (const Case& test : {Case{Read(hump), true, 0.5f}, Case{Read(four), false, 0.625f}})
    {
        EXPECT_EQ(test.curve.IsOptimized(), test.optimized);
        EXPECT_NEAR(test.curve.GetRange().lowest, 0.0f, 1e-5f);
        EXPECT_NEAR(test.curve.GetRange().highest, 1.0f, 1e-5f);
        const ParticleRange integral = test.curve.GetIntegralRange();
        EXPECT_NEAR(integral.lowest, 0.0f, 1e-5f);
        EXPECT_NEAR(integral.highest, test.area, 1e-3f);
    }
    // Random between two curves takes both in; a negative scalar turns the range over.
    MinMaxCurve between = hump;
    between.minMaxState = kMinMaxRandomBetweenCurves;
    between.minCurve = Curve({{0.0f, -1.0f}, {1.0f, -1.0f}});
    between.scalar = -2.0f;
    EXPECT_NEAR(between.GetRange().lowest, -2.0f, 1e-5f);
    EXPECT_NEAR(between.GetRange().highest, 2.0f, 1e-5f);
    EXPECT_TRUE(between.CanUseSegmentedForm());
}
