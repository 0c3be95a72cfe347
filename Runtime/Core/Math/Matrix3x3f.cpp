/*
 * Builds 3x3 matrices from axes, scales and rotations, multiplies and inverts them, and reads
 * Euler angles back out. Apart from Transpose, which swaps elements in place, every change to a
 * matrix here ends in SetColumns. Both ways to make a rotation about an axis share
 * SetRotationTerms, and inversion goes by way of a 4x4 matrix.
 */
#include "Core/Math/Matrix3x3f.h"

#include "Core/Math/Matrix4x4f.h"

namespace
{
constexpr double kFromToEpsilon = 1e-6;
constexpr float kOrthonormalTolerance = 1e-6f;
constexpr float kGimbalLockSine = 0.999f;
// An angle this little below zero is rounding noise, and is not turned into nearly a full circle.
constexpr float kEulerNoise = 1e-4f;

// diagonal * I + outer * v * transpose(v) + the matrix of the cross product with `cross`: the form that every
// rotation about the axis v has.
void SetRotationTerms(Matrix3x3f& out, float diagonal, float outer, const Vector3f& v, const Vector3f& cross)
{
    const Vector3f h = v * outer;
    out.SetColumns({diagonal + h.x * v.x, h.x * v.y + cross.z, h.x * v.z - cross.y},
                   {h.x * v.y - cross.z, diagonal + h.y * v.y, h.y * v.z + cross.x},
                   {h.x * v.z + cross.y, h.y * v.z - cross.x, diagonal + h.z * v.z});
}

// A half turn about some axis perpendicular to `from`.
void SetReversal(Matrix3x3f& out, const Vector3f& from)
{
    // The cross product with the X axis vanishes when `from` lies along it; the Y axis then serves
    // instead.
    Vector3f left = Cross(from, Vector3f::kXAxis);
    if (SqrMagnitude(left) < kFromToEpsilon)
        left = Cross(from, Vector3f::kYAxis);
    left = Normalize(left);
    const Vector3f up = Cross(left, from);

    // Keeps `up` and negates `from` and `left`, which is a half turn about `up`. For `from` (0, 0,
    // 1), `left` is Y and `up` is X, so the diagonal becomes (1, -1, -1).
    const auto column = [&](int i) { return up * up[i] - from * from[i] - left * left[i]; };
    out.SetColumns(column(0), column(1), column(2));
}

// The inverse trigonometric functions answer at most half a turn either way.
float WrapEulerAngle(float angle)
{
    return angle < -kEulerNoise ? angle + 2.0f * kPi : angle;
}
} // namespace

Matrix3x3f& Matrix3x3f::FromMatrix4x4(const Matrix4x4f& matrix)
{
    return SetColumns(matrix.GetAxis(0), matrix.GetAxis(1), matrix.GetAxis(2));
}

Matrix3x3f& Matrix3x3f::SetIdentity()
{
    return SetScale(Vector3f::kOne);
}

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& scale)
{
    return SetColumns({scale.x, 0.0f, 0.0f}, {0.0f, scale.y, 0.0f}, {0.0f, 0.0f, scale.z});
}

Matrix3x3f& Matrix3x3f::SetColumns(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    m_Data = {x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z};
    return *this;
}

Matrix3x3f& Matrix3x3f::SetAxisAngle(const Vector3f& axis, float angle)
{
    const float cosine = std::cos(angle);
    // `axis` must have length 1, since its length would scale the outer and cross terms but not
    // the cosine.
    SetRotationTerms(*this, cosine, 1.0f - cosine, axis, axis * std::sin(angle));
    return *this;
}

Matrix3x3f& Matrix3x3f::operator*=(const Matrix3x3f& other)
{
    // The three products are complete before SetColumns writes, so a matrix can be multiplied by
    // itself.
    return SetColumns(MultiplyVector3(other.GetColumn(0)), MultiplyVector3(other.GetColumn(1)),
                      MultiplyVector3(other.GetColumn(2)));
}

Matrix3x3f& Matrix3x3f::Transpose()
{
    std::swap(Get(0, 1), Get(1, 0));
    std::swap(Get(0, 2), Get(2, 0));
    std::swap(Get(1, 2), Get(2, 1));
    return *this;
}

bool Matrix3x3f::Invert()
{
    // The added row and column are those of the identity, so the determinant stays the same and
    // the upper-left corner of the inverse is the 3x3 inverse.
    Matrix4x4f full(*this);
    const bool inverted = Matrix4x4f::InvertFull(full, full);
    FromMatrix4x4(full);
    return inverted;
}

bool Matrix3x3f::InvertTranspose()
{
    const bool inverted = Invert();
    Transpose();
    return inverted;
}

void FromToRotation(const Vector3f& from, const Vector3f& to, Matrix3x3f& out)
{
    const float cosine = Dot(from, to);
    if (cosine > 1.0 - kFromToEpsilon)
    {
        out.SetIdentity();
    }
    else if (cosine < kFromToEpsilon - 1.0)
    {
        SetReversal(out, from);
    }
    else
    {
        // The axis is left unnormalized: its length is the sine of the angle, so the division by
        // its square makes up for that. At 60 degrees the factor is 0.5 / 0.75. The branches above
        // keep the divisor away from zero.
        const Vector3f axis = Cross(from, to);
        SetRotationTerms(out, cosine, (1.0f - cosine) / SqrMagnitude(axis), axis, axis);
    }
}

bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f& out)
{
    const float forwardLength = Magnitude(forward);
    const Vector3f z = forwardLength < Vector3f::kEpsilon ? Vector3f::kZero : forward / forwardLength;
    // A forward vector that is too short has become zero, so this is zero too and takes the same
    // exit as an `up` parallel to `forward`.
    const Vector3f side = Cross(up, z);
    const float sideLength = Magnitude(side);
    if (sideLength < Vector3f::kEpsilon)
    {
        out.SetIdentity();
        return false;
    }

    const Vector3f x = side / sideLength;
    const Vector3f y = Cross(z, x);
    // The cross product of two perpendicular unit vectors has length 1; any shortfall shows that x
    // and z are not quite perpendicular.
    const bool orthonormal = std::abs(SqrMagnitude(y) - 1.0f) < kOrthonormalTolerance;
    if (orthonormal)
        out.SetColumns(x, y, z);
    return orthonormal;
}

bool MatrixToEuler(const Matrix3x3f& matrix, Vector3f& angles)
{
    // The matrix is read as Y * X * Z, so Z is applied first. Element (1, 2) is then minus the
    // sine of X, and the cosine of X cancels out in both atan2 calls below. The limit 0.999 is
    // reached at about 87.4 degrees.
    const float sineOfX = -matrix.Get(1, 2);
    if (std::abs(sineOfX) < kGimbalLockSine)
    {
        angles.x = WrapEulerAngle(std::asin(sineOfX));
        angles.y = WrapEulerAngle(std::atan2(matrix.Get(0, 2), matrix.Get(2, 2)));
        angles.z = WrapEulerAngle(std::atan2(matrix.Get(1, 0), matrix.Get(1, 1)));
        return true;
    }

    // X snaps to a quarter turn up or down, the latter wrapped to three quarters. Only Y - sign *
    // Z can still be told from the matrix, so Z is set to 0: X 90, Y 50 and Z 20 degrees come back
    // as 90, 30 and 0.
    const float sign = std::copysign(1.0f, sineOfX);
    angles.x = WrapEulerAngle(sign * kPi * 0.5f);
    angles.y = WrapEulerAngle(std::atan2(sign * matrix.Get(0, 1), matrix.Get(0, 0)));
    angles.z = 0.0f;
    return false;
}
