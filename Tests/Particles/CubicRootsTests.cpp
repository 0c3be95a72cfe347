#include "Particles/CubicRoots.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

namespace
{
std::vector<float> Sorted(const CubicRoots& roots)
{
    std::vector<float> values(roots.values.begin(), roots.values.begin() + roots.count);
    std::sort(values.begin(), values.end());
    return values;
}
} // namespace

using testing::ElementsAre;
using testing::FloatNear;
using testing::IsEmpty;

TEST(CubicRootsTest, ThreeOneOrNoRealRoots)
{
    // (x - 1)(x - 2)(x + 3) = x^3 - 7x + 6.
    EXPECT_THAT(Sorted(SolveCubic(1.0, 0.0, -7.0, 6.0)),
                ElementsAre(FloatNear(-3.0f, 1e-4f), FloatNear(1.0f, 1e-4f), FloatNear(2.0f, 1e-4f)));
    // x^3 + x + 2 has only x = -1.
    EXPECT_THAT(Sorted(SolveCubic(1.0, 0.0, 1.0, 2.0)), ElementsAre(FloatNear(-1.0f, 1e-4f)));
    // A tiny leading term falls back to the quadratic, then to the line, then to nothing.
    EXPECT_THAT(Sorted(SolveCubic(1e-6, 1.0, 0.0, -4.0)), ElementsAre(FloatNear(-2.0f, 1e-5f), FloatNear(2.0f, 1e-5f)));
    EXPECT_THAT(Sorted(SolveCubic(0.0, 0.0, 2.0, -1.0)), ElementsAre(FloatNear(0.5f, 1e-6f)));
    EXPECT_THAT(Sorted(SolveCubic(0.0, 0.0, 0.0, 1.0)), IsEmpty());
    EXPECT_THAT(Sorted(SolveCubic(0.0, 1.0, 0.0, 1.0)), IsEmpty());
    EXPECT_THAT(Sorted(SolveCubic(0.0, 1.0, 0.0, 0.1)), IsEmpty());
}

TEST(CubicRootsTest, SquareTermsAndSmallLeadingTermsAtTheirThresholds)
{
    // (x - 1)(x - 2)(x - 3) = x^3 - 6x^2 + 11x - 6: three roots through the cosine form, with a square term.
    EXPECT_THAT(Sorted(SolveCubic(1.0, -6.0, 11.0, -6.0)),
                ElementsAre(FloatNear(1.0f, 1e-4f), FloatNear(2.0f, 1e-4f), FloatNear(3.0f, 1e-4f)));
    // x^3 + 0.5x + 0.5 has one root, near -0.59, where p^3 + q^2 is small but not negative.
    const std::vector<float> one = Sorted(SolveCubic(1.0, 0.0, 0.5, 0.5));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NEAR(one[0] * one[0] * one[0] + 0.5f * one[0] + 0.5f, 0.0f, 1e-5f);
    // (x - 2)^2 (x + 1) = x^3 - 3x^2 + 4: a double root with one on its own.
    EXPECT_THAT(Sorted(SolveCubic(1.0, -3.0, 0.0, 4.0)),
                ElementsAre(FloatNear(-1.0f, 1e-4f), FloatNear(2.0f, 1e-3f), FloatNear(2.0f, 1e-3f)));
    // A leading term of 2e-4 is still a cubic (a third root far out), one of 5e-5 in a quadratic still counts.
    EXPECT_EQ(SolveCubic(2e-4, 1.0, 0.0, -4.0).count, 3);
    EXPECT_THAT(Sorted(SolveCubic(0.0, 5e-5, 1.0, -1.0)),
                ElementsAre(FloatNear(-20001.0f, 1.0f), FloatNear(1.0f, 1e-3f)));
}
