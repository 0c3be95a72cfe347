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
}
