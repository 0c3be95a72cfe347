/*
 * Checks which matrix takes vectors into the space a system simulates in, and how a range becomes
 * a scale and an offset. Both overloads of the conversion run on the same cases and must agree.
 */
#include "Particles/ParticleSpace.h"

#include <gtest/gtest.h>

TEST(ParticleSpaceTest, VectorsOfTheOtherSpaceAreTakenIntoTheSimulationSpace)
{
    ParticleRunState state;
    state.localToWorld.SetTranslate(Vector3f(1.0f, 2.0f, 3.0f));
    state.worldToLocal.SetTranslate(Vector3f(-1.0f, -2.0f, -3.0f));
    // Maps the origin, which leaves just the matrix's translation to compare.
    const auto column = [](const Matrix4x4f& matrix) { return matrix.MultiplyPoint3(Vector3f::kZero); };
    struct Case
    {
        bool simulatesInWorld;
        bool vectorsInWorld;
        bool converts;
        Vector3f origin;
        Vector3f inverseOrigin;
    };
    // World simulation with local vectors needs localToWorld, so the origin lands on (1, 2, 3);
    // the opposite mix needs worldToLocal. Matching spaces return false, yet the matrix must still
    // leave the origin in place.
    for (const Case& test : {
             Case{true, true, false, Vector3f::kZero, Vector3f::kZero},
             Case{false, false, false, Vector3f::kZero, Vector3f::kZero},
             Case{true, false, true, Vector3f(1.0f, 2.0f, 3.0f), Vector3f(-1.0f, -2.0f, -3.0f)},
             Case{false, true, true, Vector3f(-1.0f, -2.0f, -3.0f), Vector3f(1.0f, 2.0f, 3.0f)},
         })
    {
        Matrix4x4f matrix;
        EXPECT_EQ(GetSpaceConversion(test.simulatesInWorld, test.vectorsInWorld, state, matrix), test.converts);
        EXPECT_EQ(column(matrix), test.origin) << test.simulatesInWorld << test.vectorsInWorld;
        Matrix4x4f inverse;
        EXPECT_EQ(GetSpaceConversion(test.simulatesInWorld, test.vectorsInWorld, state, matrix, inverse),
                  test.converts);
        EXPECT_EQ(column(matrix), test.origin) << test.simulatesInWorld << test.vectorsInWorld;
        EXPECT_EQ(column(inverse), test.inverseOrigin) << test.simulatesInWorld << test.vectorsInWorld;
    }
}

TEST(ParticleSpaceTest, ARangeMapsOntoZeroToOne)
{
    // 2..6: v * 0.25 - 0.5.
    const Vector2f unit = RangeToUnit(2.0f, 6.0f);
    // The scale is 1 / (6 - 2) and the offset -2 / 4, so 2 maps to 0 and 6 to 1.
    EXPECT_EQ(unit.x, 0.25f);
    EXPECT_EQ(unit.y, -0.5f);
}
