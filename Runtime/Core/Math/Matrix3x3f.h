// A rotation and scale without translation. A plain value, stored column by column and all zeros until set.
// It acts on column vectors, so `a * b` applies `b` first. Angles are radians.
#pragma once

#include "Core/Math/Vector3f.h"

#include <array>

class Matrix4x4f;

class Matrix3x3f
{
public:
    static constexpr int kSize = 3;

    constexpr float& Get(int row, int column) { return m_Data[row + kSize * column]; }
    constexpr float Get(int row, int column) const { return m_Data[row + kSize * column]; }
    constexpr float& operator[](int index) { return m_Data[index]; }
    constexpr float operator[](int index) const { return m_Data[index]; }
    constexpr bool operator==(const Matrix3x3f&) const = default;

    constexpr Vector3f GetColumn(int column) const { return {Get(0, column), Get(1, column), Get(2, column)}; }

    // Takes the upper-left corner.
    Matrix3x3f& FromMatrix4x4(const Matrix4x4f& matrix);
    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetScale(const Vector3f& scale);
    Matrix3x3f& SetColumns(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    // `axis` is a unit vector.
    Matrix3x3f& SetAxisAngle(const Vector3f& axis, float angle);

    Matrix3x3f& operator*=(const Matrix3x3f& other);
    Matrix3x3f& Transpose();

    // A singular matrix becomes all zeros and answers false.
    bool Invert();
    bool InvertTranspose();

    constexpr Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return GetColumn(0) * v.x + GetColumn(1) * v.y + GetColumn(2) * v.z;
    }

private:
    std::array<float, kSize * kSize> m_Data{};
};

inline Matrix3x3f operator*(Matrix3x3f a, const Matrix3x3f& b)
{
    return a *= b;
}

// The rotation that turns one unit vector into another.
void FromToRotation(const Vector3f& from, const Vector3f& to, Matrix3x3f& out);

// The basis whose Z axis is `forward` and whose Y axis leans toward `up`. Answers false with the identity when
// the two span no plane, and false with `out` untouched when rounding leaves the basis too far from orthonormal.
bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f& out);

// Answers false in gimbal lock, where the angles are still delivered but Y stands for both Y and Z.
bool MatrixToEuler(const Matrix3x3f& matrix, Vector3f& angles);
