/*
 * Checks matrix construction, products, inverses, projections, scale classification and bulk point
 * transforms, mostly by comparing two routes to the same result. The affine cases start from one
 * shared position, rotation and scale, while a general matrix covers the paths that may not assume
 * an affine last row. Several tests pass the same object as input and output, because the kernels
 * have to allow that.
 */
#include "Core/Math/MatrixKernels.h"
#include "Core/Math/Vector4f.h"
#include "Tests/Support/MathMatchers.h"

namespace
{
const Vector3f kPosition{1, -2, 3};
const Quaternionf kRotation = Normalize(Quaternionf{1, 2, -3, 4});
// The three lengths differ and one is negative, giving a determinant of -3, so a swapped axis, a
// lost sign or a rotation applied before the scale shows up in the results.
const Vector3f kScale{2, 3, -0.5f};
// Its first pivot is zero, and its bottom row is not affine.
const Matrix4x4f kGeneral{{0, 2, 1, 4, 3, 1, 0, 2, 1, 5, 2, 0, 2, 0, 3, 1}};

Matrix4x4f Affine()
{
    return Matrix4x4f().SetTRS(kPosition, kRotation, kScale);
}
} // namespace

TEST(Matrix, TRSScalesThenRotatesThenTranslates)
{
    const Vector3f point{4, 5, 6};
    // The scale comes first: (4, 5, 6) becomes (8, 15, -3) before it is rotated and moved.
    EXPECT_THAT(Affine().MultiplyPoint3(point), IsCloseTo(RotateVector(kRotation, Scale(point, kScale)) + kPosition));
    EXPECT_THAT(Matrix4x4f().SetTR(kPosition, kRotation).Scale(kScale), IsCloseTo(Affine()));
    // Undoing the translation and rotation from the left leaves the bare scale, which holds only
    // if the scale was the innermost factor.
    EXPECT_THAT(Matrix4x4f().SetTRInverse(kPosition, kRotation) * Affine(), IsCloseTo(Matrix4x4f().SetScale(kScale)));
}

TEST(Matrix, AProductMayBeWrittenOverEitherFactor)
{
    const Matrix4x4f other = Matrix4x4f().SetTranslate({7, 8, 9});
    // Translate appends its factor on the right, so this equals Affine() * other, worked out
    // before either factor is overwritten.
    const Matrix4x4f expected = Affine().Translate({7, 8, 9});
    for (const auto multiply : {MultiplyMatrices4x4, MultiplyMatrices3x4})
    {
        // Here the output is the left factor, and below it is the right one. A kernel that stored
        // elements before it had read what it still needs would spoil one of the two. Both inputs
        // are affine, so the 3x4 kernel must agree with the 4x4 one.
        Matrix4x4f a = Affine();
        multiply(a, other, a);
        EXPECT_THAT(a, IsCloseTo(expected));
        Matrix4x4f b = other;
        multiply(Affine(), b, b);
        EXPECT_THAT(b, IsCloseTo(expected));
    }
}

TEST(Matrix, ArrayProductsKeepTheOrderOfTheirFactors)
{
    const Matrix4x4f a[] = {kGeneral, Affine()};
    const Matrix4x4f b[] = {Affine(), kGeneral};
    Matrix4x4f out[2];
    MultiplyMatrixArray4x4(a, b, out, 2);
    // The second pair puts the general matrix on the right, and matrix products do not commute, so
    // swapped factors would give another result.
    EXPECT_EQ(out[1], Affine() * kGeneral);
    MultiplyMatrixArrayWithBase4x4(kGeneral, a, b, out, 2);
    EXPECT_EQ(out[1], kGeneral * (Affine() * kGeneral));
}

TEST(Matrix, InversesUndoTheirMatrixEvenInPlace)
{
    Matrix4x4f inverse = kGeneral;
    // The zero first pivot means that elimination cannot divide by the first element it meets and
    // has to pick another row.
    ASSERT_TRUE(Matrix4x4f::InvertFull(inverse, inverse));
    EXPECT_THAT(inverse * kGeneral, IsCloseTo(Matrix4x4f::kIdentity));
    EXPECT_NEAR(inverse.GetDeterminant() * kGeneral.GetDeterminant(), 1, kMathTolerance);

    inverse = Affine();
    ASSERT_TRUE(Matrix4x4f::InvertGeneral3D(inverse, inverse));
    EXPECT_THAT(inverse * Affine(), IsCloseTo(Matrix4x4f::kIdentity));

    Matrix3x3f corner = Matrix3x3f().FromMatrix4x4(Affine());
    // This leaves the transposed inverse in the corner; transposing it once more gives the plain
    // inverse, whose product with the original corner must be the identity.
    ASSERT_TRUE(corner.InvertTranspose());
    EXPECT_THAT(Matrix4x4f(corner.Transpose() * Matrix3x3f().FromMatrix4x4(Affine())),
                IsCloseTo(Matrix4x4f::kIdentity));
}

TEST(Matrix, TransposingSwapsEveryPairAcrossTheDiagonal)
{
    const Matrix3x3f matrix = Matrix3x3f().FromMatrix4x4(kGeneral);
    Matrix3x3f transposed = matrix;
    transposed.Transpose();
    for (int row = 0; row < Matrix3x3f::kSize; ++row)
    {
        for (int column = 0; column < Matrix3x3f::kSize; ++column)
            EXPECT_EQ(transposed.Get(row, column), matrix.Get(column, row)) << row << column;
    }
}

TEST(Matrix, ASingularMatrixInvertsToZeros)
{
    // The output starts out filled, so the comparison below shows that a failed inversion
    // overwrites it.
    Matrix4x4f out = kGeneral;
    EXPECT_FALSE(Matrix4x4f::InvertFull(Matrix4x4f().SetScale({1, 0, 1}), out));
    EXPECT_EQ(out, Matrix4x4f());

    // The determinants here are 1e-12 and 1e-13, which brackets the limit below which a matrix
    // counts as singular. The first call leaves a real inverse in out, and the second must clear
    // it.
    EXPECT_TRUE(Matrix4x4f::InvertGeneral3D(Matrix4x4f().SetScale({1e-12f, 1, 1}), out));
    EXPECT_FALSE(Matrix4x4f::InvertGeneral3D(Matrix4x4f().SetScale({1e-13f, 1, 1}), out));
    EXPECT_EQ(out, Matrix4x4f());
}

TEST(Matrix, ProjectionsMapTheirVolumeOntoTheDeviceCube)
{
    // With 90 degrees of vertical view the half height equals the distance, and the aspect of 2
    // doubles it sideways. The near corner is thus (-2, -1, -1) and the far one (20, 10, -10), as
    // the view looks down negative z.
    const Matrix4x4f perspective = Matrix4x4f().SetPerspective(90, 2, 1, 10);
    EXPECT_THAT(perspective.PerspectiveMultiplyPoint3({-2, -1, -1}), IsCloseTo(-Vector3f::kOne));
    EXPECT_THAT(perspective.PerspectiveMultiplyPoint3({20, 10, -10}), IsCloseTo(Vector3f::kOne));
    // A point at z = 0 has a w of 0, and the result is zero instead of a division by it.
    EXPECT_EQ(perspective.PerspectiveMultiplyPoint3({1, 1, 0}), Vector3f::kZero);

    const Matrix4x4f ortho = Matrix4x4f().SetOrtho(1, 3, 2, 6, 1, 9);
    EXPECT_THAT(ortho.MultiplyPoint3({1, 2, -1}), IsCloseTo(-Vector3f::kOne));
    EXPECT_THAT(ortho.MultiplyPoint3({3, 6, -9}), IsCloseTo(Vector3f::kOne));
}

TEST(Matrix, ScaleIsClassifiedByTheLengthsOfTheAxes)
{
    // A mirrored axis still has length 1 and so counts as unscaled. Zero scale is classed as
    // non-uniform, and the factor is 1 wherever the scale is not uniform.
    const std::tuple<Vector3f, MatrixScale, float> cases[] = {{{1, -1, 1}, MatrixScale::None, 1},
                                                              {{2, 2, 2}, MatrixScale::Uniform, 2},
                                                              {{1, 2, 1}, MatrixScale::NonUniform, 1},
                                                              {{0, 0, 0}, MatrixScale::NonUniform, 1}};
    for (const auto& [scale, kind, factor] : cases)
    {
        float uniform = 0;
        EXPECT_EQ(ClassifyMatrixScale(Matrix4x4f().SetTRS(kPosition, kRotation, scale), uniform, 1e-5f), kind) << scale;
        EXPECT_NEAR(uniform, factor, kMathTolerance);
    }
}

TEST(Matrix, StridedTransformsTouchOnlyTheirVectors)
{
    const Matrix4x4f matrix = Matrix4x4f().SetTRS({1, 1, 1}, Quaternionf::kIdentity, {2, 2, 2});
    const Vector3f in[] = {{1, 2, 3}, {4, 5, 6}};
    Vector4f out[] = {{0, 0, 0, 7}, {0, 0, 0, 8}};
    // This writes (3, 5, 7) and (9, 11, 13) and leaves each w alone. The 3x3 call then replaces
    // the first with (2, 4, 6), without the translation, and the count of -1 writes nothing.
    Matrix4x4f::TransformPoints3x4(matrix, in, sizeof(Vector3f), out, sizeof(Vector4f), 2);
    Matrix4x4f::TransformPoints3x3(matrix, in, sizeof(Vector3f), out, sizeof(Vector4f), 1);
    Matrix4x4f::TransformPoints3x3(matrix, in, sizeof(Vector3f), out, sizeof(Vector4f), -1);
    EXPECT_THAT(out, testing::ElementsAre(Vector4f(2, 4, 6, 7), Vector4f(9, 11, 13, 8)));

    Vector3f packed[] = {Vector3f::kZero, Vector3f::kZero};
    Matrix4x4f::TransformPoints3x3(matrix, in, packed, 2);
    EXPECT_THAT(packed, testing::ElementsAre(Vector3f(2, 4, 6), Vector3f(8, 10, 12)));
}
