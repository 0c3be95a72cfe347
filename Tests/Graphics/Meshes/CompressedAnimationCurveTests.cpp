/*
 * Checks that a quaternion curve survives being packed into few bits and unpacked again, within
 * the error that the packing allows. MakeCurve builds a source curve, CompressFrom packs its
 * times, values and slopes into separate bit vectors, and DecompressInto rebuilds a curve or
 * returns false if the vectors do not fit together. The tests compare the rebuilt keys with the
 * source, and some look at the packed form itself.
 */
#include "Graphics/Meshes/CompressedAnimationCurve.h"
#include "Tests/Objects/Transfer/StoredForm.h"

#include <gmock/gmock.h>

#include <cmath>

namespace
{
// Makes a key for each time, holding a unit quaternion turned further about y by each step. From
// the fourth key on y is larger than w, so both can be the component that is rebuilt from the unit
// length. In-slopes and out-slopes are equal, and the two wrap modes differ so that a swap would
// show.
QuaternionCurve MakeCurve(const std::vector<float>& times)
{
    QuaternionCurve curve;
    curve.path = "Root/Arm";
    std::vector<QuaternionAnimationCurve::Key> keys;
    for (std::size_t i = 0; i < times.size(); ++i)
    {
        const float angle = 0.3f * static_cast<float>(i);
        const Quaternionf value{0, std::sin(angle), 0, std::cos(angle)};
        keys.emplace_back(times[i], value, Quaternionf{0.1f, -0.2f, 0.3f, 0.4f}, Quaternionf{0.1f, -0.2f, 0.3f, 0.4f});
    }
    curve.curve.SetKeys(keys);
    curve.curve.SetPreInfinity(ScriptWrapMode::Clamp);
    curve.curve.SetPostInfinity(ScriptWrapMode::PingPong);
    return curve;
}

TEST(CompressedAnimationCurveTest, TimesAreHundredthsAndValuesStayWithinTheirSteps)
{
    // Parts of a hundredth are cut off, not rounded: 1.337 is stored as 133, as 1.333 is.
    const QuaternionCurve source = MakeCurve({0, 0.5f, 1.25f, 1.333f, 1.337f});
    CompressedAnimationCurve compressed;
    compressed.CompressFrom(source);
    // UnpackIntegers writes into memory of the caller, so the vector is sized from the item count
    // first.
    std::vector<std::uint32_t> deltas(compressed.m_Times.m_NumItems);
    UnpackIntegers(compressed.m_Times, deltas.data());
    // Times are stored as differences: 0, 50, 125, 133, 133 become 0, 50, 75, 8, 0. Two keys
    // closer than a hundredth can end up at the same time.
    EXPECT_THAT(deltas, testing::ElementsAre(0, 50, 75, 8, 0));
    // Five keys of four components. Out-slopes are left out when they all equal their in-slopes;
    // otherwise the count doubles.
    EXPECT_EQ(compressed.m_Slopes.m_NumItems, 20u); // every out-slope is its in-slope
    EXPECT_EQ(compressed.m_Slopes.m_BitSize, 6);

    // The modes carry the numbers of a plain curve's stored form (2 clamp, 0 ping-pong), not the scripts' (8, 4).
    EXPECT_EQ(compressed.m_PreInfinity, 2);
    EXPECT_EQ(compressed.m_PostInfinity, 0);

    QuaternionCurve back;
    ASSERT_TRUE(compressed.DecompressInto(back));
    EXPECT_EQ(back.path, "Root/Arm");
    EXPECT_EQ(back.curve.GetPreInfinity(), ScriptWrapMode::Clamp);
    EXPECT_EQ(back.curve.GetPostInfinity(), ScriptWrapMode::PingPong);
    const auto keys = back.curve.GetKeys();
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys[1].time, 0.5f);
    EXPECT_EQ(keys[2].time, 1.25f);
    EXPECT_FLOAT_EQ(keys[3].time, 1.33f);
    EXPECT_FLOAT_EQ(keys[4].time, 1.33f);
    const auto sourceKeys = source.curve.GetKeys();
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        // Two smaller components in 10 bits over [-1, 1], the largest from the unit length.
        EXPECT_NEAR(keys[i].value.y, sourceKeys[i].value.y, 2.0f / 1023 + 1e-6f);
        EXPECT_NEAR(keys[i].value.w, sourceKeys[i].value.w, 2e-3f);
        // 6 bits over the slopes' range of 0.6.
        EXPECT_NEAR(keys[i].inSlope.z, 0.3f, 0.6f / 63 + 1e-6f);
        EXPECT_EQ(keys[i].outSlope, keys[i].inSlope);
    }
}

TEST(CompressedAnimationCurveTest, EarlyKeysShiftToZeroAndStepsKeepTheirOutSlopes)
{
    // Times cannot be stored below zero, so the whole curve moves by 0.5 and the keys come back at
    // 0 and 1.
    QuaternionCurve source = MakeCurve({-0.5f, 0.5f});
    auto keys = std::vector(source.curve.GetKeys().begin(), source.curve.GetKeys().end());
    // NaN equals nothing, so this in-slope differs from its out-slope and both sets are stored: 2
    // keys * 4 components * 2 = 16.
    keys[0].inSlope.x = std::numeric_limits<float>::quiet_NaN();
    source.curve.SetKeys(keys);
    CompressedAnimationCurve compressed;
    compressed.CompressFrom(source);
    EXPECT_EQ(compressed.m_Slopes.m_NumItems, 16u);
    QuaternionCurve back;
    ASSERT_TRUE(compressed.DecompressInto(back));
    EXPECT_EQ(back.curve.GetKeys()[0].time, 0.0f);
    EXPECT_EQ(back.curve.GetKeys()[1].time, 1.0f);

    for (const auto& [mode, stored] : {std::pair{ScriptWrapMode::PingPong, 0}, std::pair{ScriptWrapMode::Repeat, 1},
                                       std::pair{ScriptWrapMode::Clamp, 2}})
    {
        source.curve.SetPreInfinity(mode);
        compressed.CompressFrom(source);
        EXPECT_EQ(compressed.m_PreInfinity, stored);
        ASSERT_TRUE(compressed.DecompressInto(back));
        EXPECT_EQ(back.curve.GetPreInfinity(), mode);
    }

    CompressedAnimationCurve empty;
    empty.CompressFrom(QuaternionCurve{});
    ASSERT_TRUE(empty.DecompressInto(back));
    // The curve held two keys from the loop above; decompressing an empty one succeeds and
    // replaces them.
    EXPECT_EQ(back.curve.GetKeyCount(), 0);

    // Values that do not match the times in number are refused, as is a value cut short.
    CompressedAnimationCurve longer;
    longer.CompressFrom(MakeCurve({0.0f, 0.5f, 1.0f}));
    const PackedBitVector twoValues = compressed.m_Values;
    // Three values against two times.
    compressed.m_Values = longer.m_Values;
    EXPECT_FALSE(compressed.DecompressInto(back));
    compressed.m_Values = twoValues;
    // The right vector is put back first, so the missing last byte is the only reason left to
    // refuse.
    compressed.m_Values.m_Data.pop_back();
    EXPECT_FALSE(compressed.DecompressInto(back));
}

TEST(CompressedAnimationCurveTest, OutSlopesThatDifferAreKeptAndAnInfiniteSlopeSpoilsNoOther)
{
    QuaternionCurve source = MakeCurve({0.0f, 1.0f});
    auto keys = std::vector(source.curve.GetKeys().begin(), source.curve.GetKeys().end());
    keys[0].outSlope = {-0.5f, 0.25f, 0.0f, 0.5f};
    // Infinity is kept out of the range. If it counted, the range would be infinite and no other
    // slope could be recovered from its 6 bits.
    keys[1].inSlope.y = std::numeric_limits<float>::infinity();
    source.curve.SetKeys(keys);
    CompressedAnimationCurve compressed;
    compressed.CompressFrom(source);
    EXPECT_EQ(compressed.m_Slopes.m_NumItems, 16u);
    EXPECT_TRUE(std::isfinite(compressed.m_Slopes.m_Range));

    QuaternionCurve back;
    ASSERT_TRUE(compressed.DecompressInto(back));
    const auto got = back.curve.GetKeys();
    // 6 bits over the finite slopes' range, -0.5 to 0.5.
    const float step = 1.0f / 63 + 1e-6f;
    EXPECT_NEAR(got[0].outSlope.x, -0.5f, step);
    EXPECT_NEAR(got[0].outSlope.y, 0.25f, step);
    EXPECT_NEAR(got[0].inSlope.z, 0.3f, step);
    EXPECT_NEAR(got[1].inSlope.x, 0.1f, step);
    EXPECT_NEAR(got[1].inSlope.y, 0.5f, step) << "the infinite slope is stored as the top of the range";
    EXPECT_NEAR(got[1].outSlope.w, 0.4f, step);
}

// The path, the three packed vectors, then the two wrap modes; read back, the curve is the one that was stored.
TEST(CompressedAnimationCurveTest, AStoredCurveEndsWithItsWrapModesAndReadsBackWhole)
{
    QuaternionCurve source = MakeCurve({0.0f, 0.5f});
    source.curve.SetPreInfinity(ScriptWrapMode::Repeat);
    CompressedAnimationCurve compressed;
    compressed.CompressFrom(source);
    const Bytes bytes = Store(compressed);
    // Repeat is stored as 1 and the ping-pong mode from MakeCurve as 0, each in 32 bits, the mode
    // before the curve first.
    const Bytes modes = Pack(std::int32_t{1}, std::int32_t{0});
    // Guards the subtraction below, which would otherwise step back past the beginning of the
    // bytes.
    ASSERT_GT(bytes.size(), modes.size());
    EXPECT_EQ(Bytes(bytes.end() - static_cast<std::ptrdiff_t>(modes.size()), bytes.end()), modes);

    QuaternionCurve back;
    ASSERT_TRUE(Load<CompressedAnimationCurve>(bytes).DecompressInto(back));
    EXPECT_EQ(back.path, "Root/Arm");
    EXPECT_EQ(back.curve.GetPreInfinity(), ScriptWrapMode::Repeat);
    EXPECT_EQ(back.curve.GetPostInfinity(), ScriptWrapMode::PingPong);
    ASSERT_EQ(back.curve.GetKeyCount(), 2);
    EXPECT_EQ(back.curve.GetKeys()[1].time, 0.5f);
}
} // namespace
