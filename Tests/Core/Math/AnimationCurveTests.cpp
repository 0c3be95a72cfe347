/*
 * Checks keyframe curves of floats, vectors and quaternions: their values between and beyond the
 * keys, and what editing, smoothing, copying and merging do to them. MakeCurve and MakeWavyCurve
 * build the curves, and TimesOf reduces one to its key times. Evaluate follows the wrap modes,
 * while EvaluateClamp holds the end values whatever the mode. Several tests evaluate, then jump or
 * edit, then evaluate again, because an earlier answer must not leak into a later one.
 */
#include "Core/Math/AnimationCurve.h"
#include "Tests/Support/MathMatchers.h"

#include <random>
#include <vector>

using testing::ElementsAre;

namespace
{
constexpr ScriptWrapMode kAllModes[] = {ScriptWrapMode::Clamp, ScriptWrapMode::Repeat, ScriptWrapMode::PingPong};

// One mode serves both sides; a test that wants them different sets them afterwards.
template <class T = float>
BasicAnimationCurve<T> MakeCurve(const std::vector<BasicKeyframe<T>>& keys, ScriptWrapMode mode = ScriptWrapMode::Clamp)
{
    BasicAnimationCurve<T> curve;
    curve.SetKeys(keys);
    curve.SetPreInfinity(mode);
    curve.SetPostInfinity(mode);
    return curve;
}

template <class T>
std::vector<float> TimesOf(const BasicAnimationCurve<T>& curve)
{
    std::vector<float> times;
    for (const auto& key : curve.GetKeys())
        times.push_back(key.time);
    return times;
}

// Each key moves the sine on by 0.6 pi, giving about 0, 0.95, -0.59, -0.59, 0.95, 0 and so on,
// uneven enough for a wrong segment to show.
AnimationCurve MakeWavyCurve(ScriptWrapMode mode = ScriptWrapMode::Clamp)
{
    AnimationCurve curve = MakeCurve({}, mode);
    for (int i = 0; i <= 10; ++i)
        curve.AddKeySmoothed(static_cast<float>(i), std::sin(i * 0.6f * kPi));
    return curve;
}
} // namespace

TEST(AnimationCurve, IsZeroWithoutKeysAndConstantWithOne)
{
    AnimationCurve curve;
    EXPECT_EQ(curve.Evaluate(3), 0);
    // The range of no keys is inverted, so its start lies after its end and it contains no time.
    EXPECT_EQ(curve.GetRange(), std::pair(kInfinity, -kInfinity));
    curve.AddKey({1, 7, 2, 2});
    EXPECT_EQ(curve.Evaluate(3), 7);
    EXPECT_EQ(curve.EvaluateClamp(1), 7);
}

TEST(AnimationCurve, WrapModesDecideWhatLiesBeyondTheKeys)
{
    struct Case
    {
        float time;
        // Clamp, repeat, ping-pong.
        float values[3];
    };
    // Between the keys the value is ten times the time. 3.5 lies 0.5 past the end: repeat goes to
    // 1.5 and gives 15, ping-pong turns back to 2.5 and gives 25. At exactly 3 repeat has already
    // begun the next round and gives 10.
    const Case cases[] = {
        {1.5f, {15, 15, 15}}, {3, {30, 10, 30}}, {3.5f, {30, 15, 25}}, {0.5f, {10, 25, 15}}, {5.5f, {30, 15, 15}}};
    for (int mode = 0; mode < 3; ++mode)
    {
        const AnimationCurve curve = MakeCurve({{1, 10, 10, 10}, {3, 30, 10, 10}}, kAllModes[mode]);
        for (const auto& [time, values] : cases)
        {
            EXPECT_FLOAT_EQ(curve.Evaluate(time), values[mode]) << "mode " << mode << " at " << time;
            EXPECT_FLOAT_EQ(curve.EvaluateClamp(time), values[0]);
        }
    }
    // Each side keeps its own mode.
    AnimationCurve mixed = MakeCurve({{1, 10, 10, 10}, {3, 30, 10, 10}}, ScriptWrapMode::Clamp);
    mixed.SetPreInfinity(ScriptWrapMode::Repeat);
    EXPECT_FLOAT_EQ(mixed.Evaluate(0.5f), 25.0f);
    EXPECT_FLOAT_EQ(mixed.Evaluate(5.5f), 30.0f);
    mixed.SetPreInfinity(ScriptWrapMode::Clamp);
    mixed.SetPostInfinity(ScriptWrapMode::Repeat);
    EXPECT_FLOAT_EQ(mixed.Evaluate(0.5f), 10.0f);
    EXPECT_FLOAT_EQ(mixed.Evaluate(3.5f), 15.0f);
    mixed.SetPreInfinity(ScriptWrapMode::PingPong);
    mixed.SetPostInfinity(ScriptWrapMode::Clamp);
    EXPECT_FLOAT_EQ(mixed.Evaluate(0.5f), 15.0f);
    EXPECT_FLOAT_EQ(mixed.Evaluate(5.5f), 30.0f);
}

TEST(AnimationCurve, UnknownScriptWrapModesClamp)
{
    const AnimationCurve curve = MakeCurve({}, static_cast<ScriptWrapMode>(1));
    EXPECT_EQ(curve.GetPreInfinity(), ScriptWrapMode::Clamp);
}

TEST(AnimationCurve, WhatWasEvaluatedBeforeNeverChangesAValue)
{
    // A fixed seed, so a failing walk can be run again.
    std::mt19937 random(1);
    std::uniform_real_distribution<float> step(-5, 5);
    for (const ScriptWrapMode mode : kAllModes)
    {
        const AnimationCurve curve = MakeWavyCurve(mode);
        float time = 0;
        for (int i = 0; i < 500; ++i)
        {
            // fmod keeps the sign, so the times range from -25 to 25 and pass both ends of the
            // keys at 0 to 10.
            time = std::fmod(time + step(random), 25.0f);
            // The curve built on the spot has evaluated nothing before, which makes it the
            // reference for the one that has wandered.
            ASSERT_NEAR(curve.Evaluate(time), MakeWavyCurve(mode).Evaluate(time), kMathTolerance) << time;
        }
    }
}

TEST(AnimationCurve, EditsShowAtOnceInTheCachedSegment)
{
    AnimationCurve curve = MakeCurve({{0, 0}, {1, 1}});
    // Evaluated before the edit on purpose: a segment remembered from here would hide the new key.
    EXPECT_EQ(curve.Evaluate(0.5f), 0.5f);
    curve.AddKey({0.5f, 4});
    EXPECT_EQ(curve.Evaluate(0.5f), 4);
    // The end index is exclusive: only the key at 0.5 goes. Were the last one removed too, the
    // curve would be constant at 0.
    curve.RemoveKeys(1, 2);
    EXPECT_EQ(curve.Evaluate(0.5f), 0.5f);
}

TEST(AnimationCurve, DegenerateTimesAndRangesStillGiveAKeysValue)
{
    for (const ScriptWrapMode mode : kAllModes)
    {
        const AnimationCurve curve = MakeCurve({{0, 2}, {1, 3}}, mode);
        // Every ordered comparison with NaN is false, so a plain range check lets it through; the
        // first key's value is the answer.
        EXPECT_EQ(curve.Evaluate(NAN), 2);
        EXPECT_EQ(curve.EvaluateClamp(NAN), 2);
        EXPECT_EQ(curve.Evaluate(-kInfinity), 2);
        // Two whole lengths before the start, which lands on the first key in each of the modes.
        EXPECT_EQ(curve.Evaluate(-2), 2);
        EXPECT_EQ(curve.EvaluateClamp(kInfinity), 3);
        // Two keys at one time leave a range of length zero, with nothing to wrap by.
        EXPECT_EQ(MakeCurve({{1, 5}, {1, 5}}, mode).Evaluate(4), 5);
    }
}

TEST(AnimationCurve, AnInfiniteSlopeHoldsOneComponentOfAVectorButAWholeQuaternion)
{
    // The infinite slope leaving the first key holds its value 1 right up to the next key, where 2
    // takes over. At -0.99 ping-pong reflects to 0.99 and finds the same step.
    const AnimationCurve steps = MakeCurve({{0, 1, 0, kInfinity}, {1, 2}, {2, 2}}, ScriptWrapMode::PingPong);
    EXPECT_EQ(steps.Evaluate(0.99f), 1);
    EXPECT_EQ(steps.Evaluate(-0.99f), 1);
    EXPECT_EQ(steps.Evaluate(1), 2);

    const auto vectors = MakeCurve<Vector3f>({{0, {}, {}, {0, kInfinity, 0}}, {1, {2, 2, 2}}});
    // Only y is held at 0; x and z run from 0 to 2 and are halfway at 1.
    EXPECT_EQ(vectors.EvaluateClamp(0.5f), Vector3f(1, 0, 1));
    // A step in any one component, on either side of the segment, holds all four.
    for (int component = 0; component < 4; ++component)
    {
        for (const bool onTheLeft : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "component " << component << (onTheLeft ? " out" : " in"));
            Quaternionf step(0, 0, 0, 0);
            step[component] = kInfinity;
            BasicKeyframe<Quaternionf> left{0, Quaternionf::kIdentity};
            BasicKeyframe<Quaternionf> right{1, {1, 0, 0, 0}};
            (onTheLeft ? left.outSlope : right.inSlope) = step;
            const auto rotations = MakeCurve<Quaternionf>({left, right});
            // Without the hold, the halfway value would mix the two keys and differ from the
            // identity.
            EXPECT_EQ(rotations.EvaluateClamp(0.5f), Quaternionf::kIdentity);
        }
    }
}

TEST(AnimationCurve, AddingASmoothedKeyBendsItsNeighboursUnlessItsTimeIsTaken)
{
    // Keys given out of order are sorted, so the new one lands at index 1.
    AnimationCurve curve = MakeCurve({{1, 0}, {0, 0}});
    EXPECT_EQ(curve.AddKeySmoothed(0.5f, 2), 1);
    EXPECT_EQ(curve.AddKeySmoothed(0.5f, 9), AnimationCurve::kNoKey);
    // The slopes to the new key are 2 / 0.5 = 4 before it and -4 after it. The key takes their
    // mean, 0, and each end key takes the slope of its single neighbour.
    EXPECT_THAT(curve.GetKeys(), ElementsAre(Keyframe{0, 0, 4, 4}, Keyframe{0.5f, 2, 0, 0}, Keyframe{1, 0, -4, -4}));
    curve.SmoothTangents(1, 0.5f);
    // Weight 0.5 moves the slope from the even mean, 0, halfway to the 4 of the earlier side.
    EXPECT_EQ(curve.GetKeys()[1].inSlope, 2);

    // A neighbour closer than a hundred-thousandth of a second gives no slope of its own on that side, on either side.
    for (const float nearest : {0.000005f, 0.999995f})
    {
        // From 0 to 1 within 0.000005 s is a slope of 200000, which would swamp the flat side; the
        // second curve mirrors this at the other end.
        AnimationCurve crowded = MakeCurve({{0, 0}, {nearest, 1}, {1, 1}});
        if (nearest > 0.5f)
            crowded = MakeCurve({{0, 1}, {nearest, 1}, {1, 0}});
        crowded.SmoothTangents(1, 0.0f);
        EXPECT_EQ(crowded.GetKeys()[1].inSlope, 0.0f) << nearest;
        EXPECT_EQ(crowded.GetKeys()[1].outSlope, 0.0f) << nearest;
    }
}

TEST(AnimationCurve, AKeyMovedOntoAnotherKeepsItsOldTime)
{
    for (const float taken : {0.0f, 2.000002f, 3.0f})
    {
        AnimationCurve curve = MakeCurve({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
        // The value 9 is taken over though the time is refused. 2.000002 counts as taken by the
        // key at 2, so times are compared with a tolerance.
        EXPECT_EQ(curve.MoveKey(1, {taken, 9}), 1);
        EXPECT_EQ(curve.Evaluate(1), 9);
        // Time 4 is free, so the key passes two others and its new index 3 is returned.
        EXPECT_EQ(curve.MoveKey(1, {4, 9}), 3);
        EXPECT_THAT(TimesOf(curve), ElementsAre(0, 2, 3, 4));
    }
}

TEST(AnimationCurve, ALoopKeyRepeatsTheStartAndSmoothsBothEnds)
{
    AnimationCurve curve = MakeCurve({{0, 0}, {1, 4}, {2, 2}});
    // The start's neighbour across the seam is the key at 2, giving (0 - 2) / (0 - 2) = 1; with 4
    // on the other side the mean is 2.5.
    curve.AddLoopKey(4);
    // Across the seam the neighbours' own times are used, without the length of the loop.
    EXPECT_EQ(curve.GetKeys().front(), (Keyframe{0, 0, 2.5f, 2.5f}));
    EXPECT_EQ(curve.GetKeys().back().value, 0);
    // The slopes are -1 from the key at 2 and (4 - 0) / (1 - 4) = -4/3 towards the key at 1, whose
    // mean is -7/6.
    EXPECT_FLOAT_EQ(curve.GetKeys().back().inSlope, -7.0f / 6);
}

TEST(AnimationCurve, ACopiedRangeKeepsItsShapeAndStartsAtTheRequestedTime)
{
    const AnimationCurve curve = MakeWavyCurve();
    // Ends that fall between keys get keys of their own, and times shift so that `begin` becomes
    // 0. In the last case no key is made at -1, before the first, nor at 2.0005, so close to the
    // key at 2.
    const std::tuple<float, float, std::vector<float>> cases[] = {
        {0.25f, 0.75f, {0, 0.5f}}, {0.75f, 2.25f, {0, 0.25f, 1.25f, 1.5f}}, {-1, 2.0005f, {1, 2, 3}}};
    for (const auto& [begin, end, times] : cases)
    {
        AnimationCurve copy;
        ASSERT_TRUE(curve.CopyRange(begin, end, copy));
        // A range beyond the last key is refused and leaves `copy` as it was, which the checks
        // below rely on.
        EXPECT_FALSE(curve.CopyRange(11, 12, copy));
        EXPECT_EQ(TimesOf(copy), times);
        for (float time = begin; time < end; time += 0.11f)
            EXPECT_NEAR(copy.Evaluate(time - begin), curve.Evaluate(time), kMathTolerance);
    }
}

TEST(AnimationCurve, MergedComponentsEachKeepTheirShape)
{
    const AnimationCurve x = MakeCurve({{0.5f, 1, 0, 2}, {4.5f, 3, -1, 0}}, ScriptWrapMode::Repeat);
    const AnimationCurve y = MakeCurve({{0.5f, 0}, {2, 5, 1, 1}, {6, 1}});
    Vector3AnimationCurve merged;
    // The merged curve has one list of keys, so its times are the union of the three, and a
    // component needs a fitting value and slope at times it had no key of its own.
    merged.MergeComponent(x, 0);
    merged.MergeComponent(y, 1);
    merged.MergeComponent(MakeCurve({{2, 7}}), 2);

    EXPECT_THAT(TimesOf(merged), ElementsAre(0.5f, 2, 4.5f, 6));
    // x was merged first and its mode stays, although the later curves clamp.
    EXPECT_EQ(merged.GetPostInfinity(), ScriptWrapMode::Repeat);
    // x repeats by itself and needs EvaluateClamp to compare; y clamps anyway, and z has a single
    // key and is 7 throughout.
    for (float time = 0; time < 7; time += 0.3f)
        EXPECT_THAT(merged.EvaluateClamp(time), IsCloseTo(Vector3f(x.EvaluateClamp(time), y.Evaluate(time), 7)))
            << time;
}

TEST(AnimationCurve, QuaternionKeysAreFlippedToFollowTheLastKeyAndThenEachOther)
{
    // A quaternion and its negative are the same rotation, but blending needs neighbours of like
    // sign. The first key has a dot product of -0.8 with the last and is flipped; the second has
    // -0.8 with the flipped first and is flipped too.
    const Quaternionf turned{0.6f, 0, 0, 0.8f};
    auto curve = MakeCurve<Quaternionf>({{0, -Quaternionf::kIdentity}, {1, -turned}, {2, turned}});
    curve.EnsureQuaternionContinuity();
    EXPECT_EQ(curve.GetKeys()[0].value, Quaternionf::kIdentity);
    EXPECT_EQ(curve.GetKeys()[1].value, turned);
    // The slopes are (0.6, 0, 0, -0.2) from the first key and zero to the last, now equal one; the
    // expected value is their mean.
    EXPECT_THAT(curve.GetKeys()[1].outSlope, IsCloseTo(Quaternionf(0.3f, 0, 0, -0.1f)));
}
