/*
 * Pins the generator to exact sequences, so that a change to its seeding, its step or its mapping
 * to ranges is noticed. A draw advances the state held in the object, so tests that expect given
 * values start from a fresh seed.
 */
#include "Core/Math/Random.h"

#include <gmock/gmock.h>

#include <climits>
#include <cstdint>

using testing::ElementsAre;
using testing::FloatEq;

namespace
{
// The braces matter: elements of a braced list are evaluated from left to right, whereas function
// arguments have no fixed order, and the draws could then come out swapped.
template <class Draw>
auto DrawThree(Random& random, Draw draw)
{
    return std::array{draw(random), draw(random), draw(random)};
}
} // namespace

// Worked out by hand from the seeding rule and the xorshift step.
TEST(RandomTests, ASeedGivesItsSequence)
{
    Random random(12345);
    EXPECT_THAT(DrawThree(random, [](Random& r) { return r.Get(); }),
                ElementsAre(0x294B1DECu, 0xDAF324CCu, 0x2144297Fu));
    Random zero(0);
    EXPECT_THAT(DrawThree(zero, [](Random& r) { return r.Get(); }), ElementsAre(0x714AC516u, 0x714AC336u, 0x215638C0u));

    random.SetSeed(12345);
    EXPECT_EQ(random.Get(), 0x294B1DECu);
}

TEST(RandomTests, FloatsComeFromTheLow23Bits)
{
    // The first draw, 0x294B1DEC, has low bits 0x4B1DEC = 4922860, and dividing by 8388607 gives
    // 0.58685.
    Random random(12345);
    EXPECT_THAT(DrawThree(random, [](Random& r) { return r.GetFloat(); }),
                ElementsAre(FloatEq(0.5868507f), FloatEq(0.89956057f), FloatEq(0.53251642f)));
}

TEST(RandomTests, OnlyTheLargestMantissaGivesOne)
{
    // Seeds found by search: the first draws of these two end in 23 ones, and in 22 ones and a zero.
    Random top(7597963);
    EXPECT_EQ(top.GetFloat(), 1.0f);
    Random belowTop(5285862);
    EXPECT_LT(belowTop.GetFloat(), 1.0f);
    Random random(7);
    for (int i = 0; i < 100000; ++i)
    {
        const float u = random.GetFloat();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
}

TEST(RandomTests, IntegerRangesCountFromMinTowardMax)
{
    Random upward(12345);
    // The draw's remainder by the width is added to the minimum: 692788716 % 10 = 6 gives -5 + 6 =
    // 1. With the bounds reversed it is subtracted, 5 - 6 = -1. The second bound is never reached
    // unless both are equal.
    EXPECT_THAT(DrawThree(upward, [](Random& r) { return r.RangeInt(-5, 5); }), ElementsAre(1, 1, 4));
    Random downward(12345);
    EXPECT_THAT(DrawThree(downward, [](Random& r) { return r.RangeInt(5, -5); }), ElementsAre(-1, -1, -4));
    Random same(12345);
    EXPECT_EQ(same.RangeInt(5, 5), 5);
}

TEST(RandomTests, TheWholeIntRangeDoesNotOverflow)
{
    // The width, 4294967295, does not fit in an int, so it has to be computed unsigned.
    Random random(12345);
    EXPECT_THAT(DrawThree(random, [](Random& r) { return r.RangeInt(INT_MIN, INT_MAX); }),
                ElementsAre(-1454694932, 1525884108, -1589368449));
}

TEST(RandomTests, FloatRangesReachBothEnds)
{
    Random random(12345);
    // The fraction weights the minimum, so a draw of 1 gives the minimum and 0 the maximum.
    const float u = Random(12345).GetFloat();
    EXPECT_FLOAT_EQ(random.Range(1.0f, 2.0f), 1.0f * u + 2.0f * (1.0f - u));
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}
