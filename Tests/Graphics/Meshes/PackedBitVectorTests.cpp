#include "Graphics/Meshes/PackedBitVector.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>

namespace
{
TEST(PackedBitVectorTest, IntegersTakeTheBitsOfTheLargestValueLeastSignificantFirst)
{
    const std::uint32_t values[] = {0, 1, 2, 3, 4};
    PackedBitVector vector;
    PackIntegers(vector, values, 5);
    EXPECT_EQ(vector.m_BitSize, 3);
    EXPECT_THAT(vector.m_Data, testing::ElementsAre(0x88, 0x46));
    std::uint32_t back[5];
    UnpackIntegers(vector, back);
    EXPECT_THAT(back, testing::ElementsAreArray(values));
    std::uint16_t narrow[5];
    UnpackIntegers(vector, narrow);
    EXPECT_THAT(narrow, testing::ElementsAreArray(values));

    const std::uint32_t zeros[] = {0, 0};
    PackIntegers(vector, zeros, 2);
    EXPECT_EQ(vector.m_BitSize, 0);
    EXPECT_TRUE(vector.m_Data.empty());
    const std::uint32_t full[] = {0xFFFFFFFF};
    PackIntegers(vector, full, 1);
    EXPECT_EQ(vector.m_BitSize, 32);
}

TEST(PackedBitVectorTest, FloatsStayWithinOneStepOfTheirRange)
{
    const float equal[] = {2.5f, 2.5f, 2.5f};
    PackedBitVector vector;
    QuantizeFloats(vector, equal, 1, sizeof(float), 3, 8, false);
    EXPECT_THAT(vector.m_Data, testing::Each(0));
    float back[3];
    DequantizeFloats(vector, back, 1, sizeof(float), 0, -1);
    EXPECT_THAT(back, testing::Each(2.5f));
    // No range has no logarithm: the adjustment leaves the bits as asked.
    QuantizeFloats(vector, equal, 1, sizeof(float), 3, 8, true);
    EXPECT_EQ(vector.m_BitSize, 8);

    // Each value takes the step at or below it: 0.3 of the way over three steps is step 0, not the nearer 1.
    const float thirds[] = {0.0f, 0.3f, 1.0f, 0.7f};
    QuantizeFloats(vector, thirds, 1, sizeof(float), 4, 2, false);
    EXPECT_THAT(vector.m_Data, testing::ElementsAre(0b10'11'00'00));

    // A range under 1 takes fewer bits with the adjustment, but never none.
    const float narrow[] = {0.0f, 0.001f};
    QuantizeFloats(vector, narrow, 1, sizeof(float), 2, 2, true);
    EXPECT_EQ(vector.m_BitSize, 1);
    const float wide[] = {0.0f, 3.0f, 1.0f, 2.0f};
    QuantizeFloats(vector, wide, 2, 2 * sizeof(float), 2, 8, true);
    EXPECT_EQ(vector.m_BitSize, 10);
    float pairs[4];
    DequantizeFloats(vector, pairs, 2, 2 * sizeof(float), 1, 1);
    EXPECT_NEAR(pairs[0], 1.0f, 3.0f / 1023);
    EXPECT_NEAR(pairs[1], 2.0f, 3.0f / 1023);

    // Values at both ends of the float range have an infinite range: the adjustment takes the most bits there are.
    const float extremes[] = {-3.0e38f, 3.0e38f};
    QuantizeFloats(vector, extremes, 1, sizeof(float), 2, 8, true);
    EXPECT_EQ(vector.m_BitSize, 32);
}

TEST(PackedBitVectorTest, RotationsKeepTheirLargestComponentInTheHeader)
{
    const Quaternionf rotations[] = {{0, 0, 0, -1}, {0.5f, -0.5f, 0.5f, 0.5f}};
    PackedBitVector vector;
    PackRotations(vector, rotations, 2);
    ASSERT_EQ(vector.m_Data.size(), 8u);
    // Header 3 + 4 (w, negative), then x in the 9 bits after w, y and z in 10: each at the middle of its steps.
    std::uint32_t first = 0;
    std::memcpy(&first, vector.m_Data.data(), sizeof(first));
    EXPECT_EQ(first, 7u | 255u << 3 | 511u << 12 | 511u << 22);
    // Four equal sizes: the first one is the largest.
    EXPECT_EQ(vector.m_Data[4] & 7, 0);
    Quaternionf back[2];
    UnpackRotations(vector, back);
    EXPECT_NEAR(back[0].w, -1.0f, 1e-3f);
    EXPECT_NEAR(back[0].x, 0.0f, 2.0f / 511);
    EXPECT_NEAR(back[1].y, -0.5f, 2.0f / 511);
    EXPECT_NEAR(back[1].x, 0.5f, 1e-2f);
}

TEST(PackedBitVectorTest, DamagedVectorsAreTold)
{
    PackedBitVector vector;
    vector.m_NumItems = 10;
    vector.m_BitSize = 8;
    vector.m_Data.resize(9);
    EXPECT_FALSE(vector.IsConsistent());
    vector.m_Data.resize(10);
    EXPECT_TRUE(vector.IsConsistent());
    vector.m_BitSize = 33;
    EXPECT_FALSE(vector.IsConsistent());
}
} // namespace
