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

// The integral of k × curve from 0 to t, and its double integral (by Cauchy's formula, the integral of
// (t - x) × k × curve(x)), by Simpson's rule.
template <class Weight>
float Simpson(const AnimationCurve& curve, float scale, float t, Weight weight)
{
    constexpr int kSteps = 2000;
    const double h = static_cast<double>(t) / kSteps;
    double sum = 0.0;
    for (int i = 0; i <= kSteps; ++i)
    {
        const double x = h * i;
        const double factor = i == 0 || i == kSteps ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
        sum += factor * weight(x) * curve.Evaluate(static_cast<float>(x));
    }
    return static_cast<float>(scale * sum * h / 3.0);
}

float NumericIntegral(const AnimationCurve& curve, float scale, float t)
{
    return Simpson(curve, scale, t, [](double) { return 1.0; });
}

float NumericDoubleIntegral(const AnimationCurve& curve, float scale, float t)
{
    return Simpson(curve, scale, t, [t](double x) { return static_cast<double>(t) - x; });
}

// Curves with slopes, so that every coefficient counts: a hump with its top past the middle, a slope with curved
// ends, and (for the segmented form only) four keys and keys inside the range.
const AnimationCurve kHump = Curve({{0.0f, 0.5f, 0.0f, 2.0f}, {0.6f, 2.0f, -1.0f, -1.0f}, {1.0f, -1.0f, -3.0f, 0.0f}});
const AnimationCurve kSlope = Curve({{0.0f, -1.0f, 4.0f, 4.0f}, {1.0f, 2.0f, 1.0f, 1.0f}});
const AnimationCurve kFourKeys =
    Curve({{0.0f, 1.0f, 0.0f, 3.0f}, {0.3f, 2.0f}, {0.7f, -1.0f, 2.0f, 2.0f}, {1.0f, 0.5f, -1.0f, 0.0f}});
const AnimationCurve kInside = Curve({{0.2f, 1.5f, 0.0f, 1.0f}, {0.7f, -0.5f, -2.0f, 0.0f}});
constexpr float kScale = 1.5f;
constexpr float kTimes[] = {0.1f, 0.35f, 0.6f, 0.8f, 1.0f};

// Each curve's closed form, integrated once and twice, against the numeric integrals of the curve itself.
template <class Form>
void ExpectTheIntegralsOfTheCurves(std::initializer_list<const AnimationCurve*> curves)
{
    for (const AnimationCurve* curve : curves)
    {
        Form once;
        ASSERT_TRUE(once.Build(*curve, kScale));
        Form twice = once;
        once.Integrate();
        twice.DoubleIntegrate();
        for (const float t : kTimes)
        {
            EXPECT_NEAR(once.EvaluateIntegral(t), NumericIntegral(*curve, kScale, t), 1e-4f) << t;
            EXPECT_NEAR(twice.EvaluateDoubleIntegral(t), NumericDoubleIntegral(*curve, kScale, t), 1e-4f) << t;
        }
    }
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
    // The ends may miss 0 and 1 by 1e-4, no more; a curve that does not qualify leaves the form as it was.
    EXPECT_TRUE(form.Build(Curve({{0.00005f, 1.0f}, {0.99995f, 1.0f}}), 1.0f));
    EXPECT_FALSE(form.Build(Curve({{0.0f, 5.0f}, {0.99985f, 5.0f}}), 1.0f));
    EXPECT_FALSE(form.Build(Curve({{0.0f, 5.0f}, {0.99f, 5.0f}}), 1.0f));
    EXPECT_FALSE(form.Build(Curve({{0.001f, 5.0f}, {1.0f, 5.0f}}), 1.0f));
    EXPECT_NEAR(form.Evaluate(0.5f), 1.0f, 1e-6f);
}

TEST(TwoSegmentCubicTest, NoKeysGiveZeroAndOneKeyItsScaledValue)
{
    TwoSegmentCubic form;
    ASSERT_TRUE(form.Build(kHump, 1.0f));
    ASSERT_TRUE(form.Build(AnimationCurve(), 1.0f));
    EXPECT_EQ(form.split, 1.0f);
    for (const float t : {0.0f, 0.5f, 1.0f})
        EXPECT_EQ(form.Evaluate(t), 0.0f) << t;
    ASSERT_TRUE(form.Build(Curve({{0.4f, 3.0f}}), 2.0f));
    for (const float t : {0.0f, 0.5f, 1.0f})
        EXPECT_EQ(form.Evaluate(t), 6.0f) << t;
}

TEST(TwoSegmentCubicTest, IntegratedFormsAreTheCurvesIntegralsOnBothSidesOfTheSplit)
{
    ExpectTheIntegralsOfTheCurves<TwoSegmentCubic>({&kHump, &kSlope});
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

TEST(MinMaxCurveTest, ANewCurveIsTheConstantOneWithFlatCurvesOfOneAndZero)
{
    const MinMaxCurve curve;
    EXPECT_EQ(curve.scalar, 1.0f);
    EXPECT_EQ(curve.minMaxState, kMinMaxConstant);
    EXPECT_FALSE(curve.IsOptimized());
    struct Case
    {
        const AnimationCurve* curve;
        float value;
    };
    for (const Case& test : {Case{&curve.maxCurve, 1.0f}, Case{&curve.minCurve, 0.0f}})
    {
        ASSERT_EQ(test.curve->GetKeyCount(), 2);
        EXPECT_EQ(test.curve->GetKeys()[0].time, 0.0f);
        EXPECT_EQ(test.curve->GetKeys()[1].time, 1.0f);
        for (const Keyframe& key : test.curve->GetKeys())
        {
            EXPECT_EQ(key.value, test.value);
            EXPECT_EQ(key.inSlope, 0.0f);
            EXPECT_EQ(key.outSlope, 0.0f);
        }
        EXPECT_EQ(test.curve->GetPreInfinity(), ScriptWrapMode::Clamp);
        EXPECT_EQ(test.curve->GetPostInfinity(), ScriptWrapMode::Clamp);
    }
    // Both forms are built, from the max curve while the state uses no min curve.
    EXPECT_EQ(curve.GetMaxForm().Evaluate(0.5f), 1.0f);
    EXPECT_EQ(curve.GetMinForm().Evaluate(0.5f), 1.0f);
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
    // A constant reads no curve.
    MinMaxCurve curve;
    curve.scalar = 4.0f;
    curve.maxCurve = Curve({{0.0f, 3.0f}});
    EXPECT_EQ(curve.Evaluate(0.3f, 0.9f), 4.0f);

    curve.minMaxState = kMinMaxRandomBetweenConstants;
    curve.minCurve = Curve({{0.0f, 1.0f}});
    curve.maxCurve = Curve({{0.0f, 3.0f}});
    EXPECT_EQ(curve.Evaluate(0.3f, 0.0f), 4.0f);
    EXPECT_EQ(curve.Evaluate(0.8f, 0.5f), 8.0f);

    // A curve without keys counts as 0.
    curve.minCurve = AnimationCurve();
    EXPECT_EQ(curve.Evaluate(0.3f, 0.0f), 0.0f);

    // Random between a curve of 4 and one of 0, times 2: a quarter of the way at r = 0.25, in the closed forms and,
    // with four keys each, through the curves.
    MinMaxCurve between;
    between.minMaxState = kMinMaxRandomBetweenCurves;
    between.scalar = 2.0f;
    between.maxCurve = Curve({{0.0f, 4.0f}, {1.0f, 4.0f}});
    between.minCurve = Curve({{0.0f, 0.0f}, {1.0f, 0.0f}});
    MinMaxCurve fourKeys = between;
    fourKeys.maxCurve = Curve({{0.0f, 4.0f}, {0.3f, 4.0f}, {0.6f, 4.0f}, {1.0f, 4.0f}});
    fourKeys.minCurve = Curve({{0.0f, 0.0f}, {0.3f, 0.0f}, {0.6f, 0.0f}, {1.0f, 0.0f}});
    for (const MinMaxCurve& read : {Read(between), Read(fourKeys)})
        EXPECT_EQ(read.Evaluate(0.5f, 0.25f), 2.0f) << read.IsOptimized();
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

TEST(SegmentedCubicTest, NineSegmentsAreTooManyCountingTheFlatEnds)
{
    // Nine keys give eight segments from 0 to 1; ending before 1, or starting after 0, adds a ninth.
    struct Case
    {
        float first;
        float last;
        bool qualifies;
    };
    for (const Case& test : {Case{0.0f, 1.0f, true}, Case{0.0f, 0.8f, false}, Case{0.2f, 1.0f, false}})
    {
        std::vector<Keyframe> keys;
        for (int i = 0; i < 9; ++i)
            keys.push_back({test.first + (test.last - test.first) * static_cast<float>(i) / 8.0f, 1.0f});
        AnimationCurve curve;
        curve.SetKeys(keys);
        EXPECT_EQ(SegmentedCubic::Qualifies(curve), test.qualifies) << test.first << ".." << test.last;
    }
}

TEST(SegmentedCubicTest, IntegratedFormsAreTheCurvesIntegralsInEverySegment)
{
    ExpectTheIntegralsOfTheCurves<SegmentedCubic>({&kHump, &kSlope, &kFourKeys, &kInside});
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
    EXPECT_EQ(twice.EvaluateDoubleIntegral(1.5f), 1.0f);
}

TEST(SegmentedCubicTest, NoKeysOrOneKeyMakeOneSegmentThatRunsPastOne)
{
    // One key of 3, scaled by 2: the integral is 6t and the double integral 3t^2, up to the last end at 1.01.
    struct Case
    {
        AnimationCurve curve;
        float value;
    };
    for (const Case& test : {Case{AnimationCurve(), 0.0f}, Case{Curve({{0.4f, 3.0f}}), 6.0f}})
    {
        SegmentedCubic once;
        ASSERT_TRUE(once.Build(kFourKeys, 1.0f));
        ASSERT_TRUE(once.Build(test.curve, 2.0f));
        EXPECT_EQ(once.count, 1);
        SegmentedCubic twice = once;
        once.Integrate();
        twice.DoubleIntegrate();
        for (const float t : {0.5f, 1.0f, 1.005f})
        {
            EXPECT_NEAR(once.EvaluateIntegral(t), test.value * t, 1e-5f) << t;
            EXPECT_NEAR(twice.EvaluateDoubleIntegral(t), test.value * t * t / 2.0f, 1e-5f) << t;
        }
    }
}

TEST(MinMaxCurveTest, TheValueRangeTakesInTheKeysAndTheTurnsBetweenThem)
{
    struct Case
    {
        AnimationCurve curve;
        float lowest;
        float highest;
    };
    for (const Case& test : {
             // No keys count as 0; one key is its value; a line is its ends.
             Case{AnimationCurve(), 0.0f, 0.0f},
             Case{Curve({{0.5f, 3.0f}}), 3.0f, 3.0f},
             Case{Curve({{0.0f, 0.0f}, {1.0f, 2.0f}}), 0.0f, 2.0f},
             // 4u(1 - u), whose slope is a line: the top, 1, at 0.5.
             Case{Curve({{0.0f, 0.0f, 0.0f, 4.0f}, {1.0f, 0.0f, -4.0f, 0.0f}}), 0.0f, 1.0f},
             // 6u(2u - 1)(u - 1) turns twice, at 0.211 and 0.789, to plus and minus 1 / sqrt(3).
             Case{Curve({{0.0f, 0.0f, 0.0f, 6.0f}, {1.0f, 0.0f, 6.0f, 0.0f}}), -0.57735f, 0.57735f},
             // 2.5u^3 - 4u^2 + 0.5u turns just after its start, at 1/15, and again at its end.
             Case{Curve({{0.0f, 0.0f, 0.0f, 0.5f}, {1.0f, -1.0f, 0.0f, 0.0f}}), -1.0f, 0.0162963f},
             // u^3/3 - 2.25u^2 + 4.5u would turn at 1.5, past its end: its top is its last key.
             Case{Curve({{0.0f, 0.0f, 0.0f, 4.5f}, {1.0f, 31.0f / 12.0f, 1.0f, 0.0f}}), 0.0f, 31.0f / 12.0f},
             // 0.001u^3 - 0.00075u: a leading term just above the threshold still turns, at 0.5.
             Case{Curve({{0.0f, 0.0f, 0.0f, -0.00075f}, {1.0f, 0.00025f, 0.00225f, 0.0f}}), -0.00025f, 0.00025f},
         })
    {
        MinMaxCurve curve;
        curve.minMaxState = kMinMaxCurve;
        curve.maxCurve = test.curve;
        const ParticleRange range = curve.GetRange();
        EXPECT_NEAR(range.lowest, test.lowest, 2e-6f) << test.highest;
        EXPECT_NEAR(range.highest, test.highest, 2e-6f) << test.highest;
    }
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

TEST(MinMaxCurveTest, AnIntegralRangeTakesInTheTurnsBetweenTheEnds)
{
    // A line from -1 to 1: its integral t^2 - t is 0 at both ends and lowest, -0.25, at the middle, between keys. In
    // two keys it uses the closed form; in four the segmented one, whose last segment runs on to 1.01 (t^2 - t = 0.0101
    // there).
    MinMaxCurve line;
    line.minMaxState = kMinMaxCurve;
    line.maxCurve = Curve({{0.0f, -1.0f, 2.0f, 2.0f}, {1.0f, 1.0f, 2.0f, 2.0f}});
    MinMaxCurve four = line;
    four.maxCurve = Curve(
        {{0.0f, -1.0f, 2.0f, 2.0f}, {0.3f, -0.4f, 2.0f, 2.0f}, {0.6f, 0.2f, 2.0f, 2.0f}, {1.0f, 1.0f, 2.0f, 2.0f}});
    // Random between two curves whose lower one is a flat -1: the pair's integral reaches -1.01 at the last end.
    MinMaxCurve between = four;
    between.minMaxState = kMinMaxRandomBetweenCurves;
    between.minCurve = Curve({{0.0f, -1.0f}, {0.3f, -1.0f}, {0.6f, -1.0f}, {1.0f, -1.0f}});
    // The same pair in closed form, from two keys each: the lower curve's integral reaches -1 at the end.
    MinMaxCurve closedPair = line;
    closedPair.minMaxState = kMinMaxRandomBetweenCurves;
    closedPair.minCurve = Curve({{0.0f, -1.0f}, {1.0f, -1.0f}});
    // A pair whose min curve, a flat 2, climbs above its max curve, a flat -1.
    MinMaxCurve highMin = closedPair;
    highMin.maxCurve = Curve({{0.0f, -1.0f}, {1.0f, -1.0f}});
    highMin.minCurve = Curve({{0.0f, 2.0f}, {1.0f, 2.0f}});
    // A line from -1 to -0.2 would turn only at 1.25, past its end: its integral -t + 0.4t^2 is lowest at 1.
    MinMaxCurve late = line;
    late.maxCurve = Curve({{0.0f, -1.0f, 0.8f, 0.8f}, {1.0f, -0.2f, 0.8f, 0.8f}});
    // Flat 1 up to the split at 0.4, then a line down to -1 that crosses 0 at 0.7, where the integral tops out at
    // 0.55; its double integral climbs to 0.38.
    MinMaxCurve split = line;
    split.maxCurve =
        Curve({{0.0f, 1.0f, 0.0f, 0.0f}, {0.4f, 1.0f, 0.0f, -10.0f / 3.0f}, {1.0f, -1.0f, -10.0f / 3.0f, 0.0f}});
    // The four-key line scaled by -2 in the segmented form: its integral 2t - 2t^2 tops out at 0.5.
    MinMaxCurve scaled = four;
    scaled.scalar = -2.0f;
    struct Case
    {
        MinMaxCurve curve;
        bool optimized;
        float lowest;
        float highest;
        // The lowest and highest double integral, sampled up to 1.
        float twiceLowest;
        float twiceHighest;
    };
    for (const Case& test : {
             Case{Read(line), true, -0.25f, 0.0f, -1.0f / 6.0f, 0.0f},
             Case{Read(four), false, -0.25f, 0.0101f, -1.0f / 6.0f, 0.0f},
             Case{Read(between), false, -1.01f, 0.0101f, -0.5f, 0.0f},
             Case{Read(closedPair), true, -1.0f, 0.0f, -0.5f, 0.0f},
             Case{Read(highMin), true, -1.0f, 2.0f, -0.5f, 1.0f},
             Case{Read(late), true, -0.6f, 0.0f, -0.5f + 0.4f / 3.0f, 0.0f},
             Case{Read(split), true, 0.0f, 0.55f, 0.0f, 0.38f},
             Case{Read(scaled), false, -0.0202f, 0.5f, 0.0f, 1.0f / 3.0f},
         })
    {
        EXPECT_EQ(test.curve.IsOptimized(), test.optimized);
        const ParticleRange integral = test.curve.GetIntegralRange();
        EXPECT_NEAR(integral.lowest, test.lowest, 1e-4f) << test.lowest;
        EXPECT_NEAR(integral.highest, test.highest, 1e-4f) << test.lowest;
        const ParticleRange twice = test.curve.GetDoubleIntegralRange();
        EXPECT_NEAR(twice.lowest, test.twiceLowest, 1e-4f) << test.lowest;
        EXPECT_NEAR(twice.highest, test.twiceHighest, 1e-4f) << test.lowest;
    }
}

TEST(MinMaxCurveTest, APairHasItsFormsOnlyWhenBothCurvesFit)
{
    // Random between curves, the min one of four keys: no two-segment pair, though the max one fits. Ten keys are too
    // many for the segmented pair as well.
    MinMaxCurve stored;
    stored.minMaxState = kMinMaxRandomBetweenCurves;
    stored.maxCurve = kSlope;
    stored.minCurve = kFourKeys;
    EXPECT_FALSE(Read(stored).IsOptimized());
    SegmentedCubic maxForm;
    SegmentedCubic minForm;
    EXPECT_TRUE(stored.BuildSegmentedForms(maxForm, minForm));
    std::vector<Keyframe> many;
    for (int i = 0; i <= 9; ++i)
        many.push_back({static_cast<float>(i) / 9.0f, 1.0f});
    stored.minCurve.SetKeys(many);
    EXPECT_FALSE(stored.CanUseSegmentedForm());
    EXPECT_FALSE(stored.BuildSegmentedForms(maxForm, minForm));
}
