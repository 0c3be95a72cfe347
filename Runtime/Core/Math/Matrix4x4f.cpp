/*
 * Fills 4x4 matrices with transforms and projections, combines them, and applies them to single
 * points or strided arrays. Most setters first overwrite the whole matrix, through
 * SetPositionAndOrthoNormalBasis, the identity or a quaternion, and then adjust columns, so that
 * order has to stay. Scale and Translate work out a product with a simple matrix directly, without
 * building the second matrix.
 */
#include "Core/Math/Matrix4x4f.h"

#include "Core/Math/MatrixKernels.h"

#include <cstring>

namespace
{
constexpr float kSmallestW = 1e-7f;
constexpr float kDegreesPerTurn = 360.0f;

// Strided streams need not be aligned, so each vector is copied in and out.
template <class Function>
void TransformStrided(const void* in, std::size_t inStride, void* out, std::size_t outStride, int count,
                      Function transform)
{
    // Each vector is read in full before its result is written, so a stream can be transformed in
    // place when both strides are equal.
    for (int i = 0; i < count; ++i)
    {
        Vector3f v;
        std::memcpy(&v, static_cast<const std::byte*>(in) + i * inStride, sizeof(v));
        v = transform(v);
        std::memcpy(static_cast<std::byte*>(out) + i * outStride, &v, sizeof(v));
    }
}
} // namespace

Matrix4x4f& Matrix4x4f::SetPosition(const Vector3f& position)
{
    for (int row = 0; row < Vector3f::kComponentCount; ++row)
        Get(row, kTranslationColumn) = position[row];
    return *this;
}

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    return *this = kIdentity;
}

Matrix4x4f& Matrix4x4f::FromMatrix3x3(const Matrix3x3f& matrix)
{
    return SetPositionAndOrthoNormalBasis(Vector3f::kZero, matrix.GetColumn(0), matrix.GetColumn(1),
                                          matrix.GetColumn(2));
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& scale)
{
    return FromMatrix3x3(Matrix3x3f().SetScale(scale));
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& translation)
{
    return SetIdentity().SetPosition(translation);
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& position, const Quaternionf& rotation)
{
    // The position goes in last, so it replaces whatever the conversion leaves in the translation
    // column.
    QuaternionToMatrix4x4(rotation, *this);
    return SetPosition(position);
}

Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    QuaternionToMatrix4x4(rotation, *this);
    // Scaling the columns of the rotation is the same as multiplying by the scale on the right:
    // points are scaled, then rotated, then moved.
    return SetPositionAndOrthoNormalBasis(position, GetAxis(0) * scale.x, GetAxis(1) * scale.y, GetAxis(2) * scale.z);
}

Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& position, const Quaternionf& rotation)
{
    // Undoes the move first and the rotation second. The conjugate is the inverse only for a unit
    // quaternion. With position (5, 0, 0), the point (5, 0, 0) goes to the origin.
    QuaternionToMatrix4x4(Conjugate(rotation), *this);
    return Translate(-position);
}

Matrix4x4f& Matrix4x4f::SetPositionAndOrthoNormalBasis(const Vector3f& position, const Vector3f& x, const Vector3f& y,
                                                       const Vector3f& z)
{
    // The axes are stored as given and need not be orthonormal; SetTRS passes scaled ones.
    m_Data = {x.x, x.y, x.z, 0.0f, y.x, y.y, y.z, 0.0f, z.x, z.y, z.z, 0.0f, position.x, position.y, position.z, 1.0f};
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrthoNormalBasisInverse(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    // The transpose is the inverse only if the axes are orthonormal. The zero position matters as
    // well, for it becomes the bottom row.
    return SetPositionAndOrthoNormalBasis(Vector3f::kZero, x, y, z).Transpose();
}

Matrix4x4f& Matrix4x4f::SetPerspective(float verticalDegrees, float aspect, float zNear, float zFar)
{
    // Dividing by 360 rather than 180 halves the angle on its way to radians: 60 degrees gives pi
    // / 6 and a cotangent of about 1.732.
    const float halfAngle = verticalDegrees * kPi / kDegreesPerTurn;
    SetPerspectiveCotan(std::cos(halfAngle) / std::sin(halfAngle), zNear, zFar);
    // Only the horizontal scale depends on the aspect; at aspect 2 it is half the vertical one.
    Get(0, 0) /= aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotangent, float zNear, float zFar)
{
    m_Data = {};
    Get(0, 0) = cotangent;
    Get(1, 1) = cotangent;
    // With zNear 1 and zFar 3 these two terms are -2 and -3. A point at z -1 gives depth -1 over w
    // 1, and one at z -3 gives 3 over 3, so the ends land on -1 and 1. The -1 in the bottom row
    // makes w equal to -z.
    Get(2, 2) = (zNear + zFar) / (zNear - zFar);
    Get(2, 3) = 2.0f * zNear * zFar / (zNear - zFar);
    Get(3, 2) = -1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    const float width = right - left;
    const float height = top - bottom;
    const float depth = zFar - zNear;
    // SetScale rewrites the whole matrix, translation included, so it must come before
    // SetPosition.
    SetScale({2.0f / width, 2.0f / height, -2.0f / depth});
    return SetPosition({-(right + left) / width, -(top + bottom) / height, -(zFar + zNear) / depth});
}

Matrix4x4f& Matrix4x4f::operator*=(const Matrix4x4f& other)
{
    MultiplyMatrices4x4(*this, other, *this);
    return *this;
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& scale)
{
    for (int column = 0; column < Vector3f::kComponentCount; ++column)
    {
        // Includes the bottom row, so that the result is also right for a projection.
        for (int row = 0; row < kSize; ++row)
            Get(row, column) *= scale[column];
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& translation)
{
    // Reads columns 0 to 2 and writes only column 3, so no row sees a changed input. The bottom
    // row counts here too, as a projection's w depends on the move.
    for (int row = 0; row < kSize; ++row)
        Get(row, kTranslationColumn) += Dot({Get(row, 0), Get(row, 1), Get(row, 2)}, translation);
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    TransposeMatrix4x4(*this, *this);
    return *this;
}

Vector3f Matrix4x4f::PerspectiveMultiplyPoint3(const Vector3f& point) const
{
    const float w = Dot({Get(3, 0), Get(3, 1), Get(3, 2)}, point) + Get(3, 3);
    // A NaN w fails this comparison and also gives the origin.
    return std::abs(w) > kSmallestW ? MultiplyPoint3(point) / w : Vector3f::kZero;
}

void Matrix4x4f::TransformPoints3x3(const Matrix4x4f& matrix, const Vector3f* in, Vector3f* out, int count)
{
    TransformPoints3x3(matrix, in, sizeof(Vector3f), out, sizeof(Vector3f), count);
}

void Matrix4x4f::TransformPoints3x3(const Matrix4x4f& matrix, const void* in, std::size_t inStride, void* out,
                                    std::size_t outStride, int count)
{
    // The function holds its own copy of the matrix, so writing the output cannot change it
    // midway.
    TransformStrided(in, inStride, out, outStride, count,
                     [matrix](const Vector3f& v) { return matrix.MultiplyVector3(v); });
}

void Matrix4x4f::TransformPoints3x4(const Matrix4x4f& matrix, const void* in, std::size_t inStride, void* out,
                                    std::size_t outStride, int count)
{
    TransformStrided(in, inStride, out, outStride, count,
                     [matrix](const Vector3f& v) { return matrix.MultiplyPoint3(v); });
}

void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    // The position of `b` is transformed as a point and its axes as directions. All four results
    // exist before `out` is written, so `out` may be `a` or `b`.
    out.SetPositionAndOrthoNormalBasis(a.MultiplyPoint3(b.GetPosition()), a.MultiplyVector3(b.GetAxis(0)),
                                       a.MultiplyVector3(b.GetAxis(1)), a.MultiplyVector3(b.GetAxis(2)));
}

MatrixScale ClassifyMatrixScale(const Matrix4x4f& matrix, float& uniformScale, float tolerance)
{
    uniformScale = 1.0f;
    // Only the lengths of the axes count, so rotation has no effect, and a mirroring scale such as
    // (-1, 1, 1) is classified as None.
    const auto [shortest, longest] =
        std::minmax({Magnitude(matrix.GetAxis(0)), Magnitude(matrix.GetAxis(1)), Magnitude(matrix.GetAxis(2))});
    if (shortest >= 1.0 - tolerance && longest <= 1.0 + tolerance)
        return MatrixScale::None;

    // The zero check prevents a division by zero and makes a collapsed axis NonUniform. Lengths 2,
    // 2 and 2.01 at tolerance 0.01 have the ratio 1.005, so they are Uniform with scale 2, the
    // shortest.
    const bool uniform = shortest != 0.0f && double{longest} / shortest < 1.0 + tolerance;
    if (!uniform)
        return MatrixScale::NonUniform;
    uniformScale = shortest;
    return MatrixScale::Uniform;
}

bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance)
{
    for (int i = 0; i < Matrix4x4f::kElementCount; ++i)
    {
        // Written as a negated "less than" so that a NaN difference counts as unequal. At
        // tolerance 0 even identical matrices differ.
        if (!(std::abs(a[i] - b[i]) < tolerance))
            return false;
    }
    return true;
}
