// An affine transform or a projection. A plain value, stored column by column (the translation is elements 12
// to 14) and all zeros until set. It acts on column vectors, so `a * b` applies `b` first. Wherever an
// operation has an output, that may also be one of its inputs.
#pragma once

#include "Core/Math/Matrix3x3f.h"
#include "Core/Math/Quaternionf.h"
#include "Core/Math/Vector3f.h"

#include <array>
#include <cstddef>

class Matrix4x4f
{
public:
    static constexpr int kSize = 4;
    static constexpr int kElementCount = kSize * kSize;
    static constexpr int kTranslationColumn = 3;
    static const Matrix4x4f kIdentity;

    constexpr Matrix4x4f() = default;
    constexpr explicit Matrix4x4f(const std::array<float, kElementCount>& columnMajor) : m_Data(columnMajor) {}
    explicit Matrix4x4f(const Matrix3x3f& matrix) { FromMatrix3x3(matrix); }
    Matrix4x4f& operator=(const Matrix3x3f& matrix) { return FromMatrix3x3(matrix); }

    constexpr float& Get(int row, int column) { return m_Data[row + kSize * column]; }
    constexpr float Get(int row, int column) const { return m_Data[row + kSize * column]; }
    constexpr float& operator[](int index) { return m_Data[index]; }
    constexpr float operator[](int index) const { return m_Data[index]; }
    constexpr bool operator==(const Matrix4x4f&) const = default;

    // The x, y and z of a column.
    constexpr Vector3f GetAxis(int column) const { return {Get(0, column), Get(1, column), Get(2, column)}; }
    constexpr Vector3f GetPosition() const { return GetAxis(kTranslationColumn); }
    // Changes the translation and nothing else.
    Matrix4x4f& SetPosition(const Vector3f& position);

    Matrix4x4f& SetIdentity();
    Matrix4x4f& FromMatrix3x3(const Matrix3x3f& matrix);
    Matrix4x4f& SetScale(const Vector3f& scale);
    Matrix4x4f& SetTranslate(const Vector3f& translation);
    Matrix4x4f& SetTR(const Vector3f& position, const Quaternionf& rotation);
    Matrix4x4f& SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    Matrix4x4f& SetTRInverse(const Vector3f& position, const Quaternionf& rotation);
    Matrix4x4f& SetPositionAndOrthoNormalBasis(const Vector3f& position, const Vector3f& x, const Vector3f& y,
                                               const Vector3f& z);
    Matrix4x4f& SetOrthoNormalBasisInverse(const Vector3f& x, const Vector3f& y, const Vector3f& z);

    // Projections look down -Z and map the depth range to -1..1.
    Matrix4x4f& SetPerspective(float verticalDegrees, float aspect, float zNear, float zFar);
    Matrix4x4f& SetPerspectiveCotan(float cotangent, float zNear, float zFar);
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);

    // These three multiply on the right: the new step is applied first.
    Matrix4x4f& operator*=(const Matrix4x4f& other);
    Matrix4x4f& Scale(const Vector3f& scale);
    Matrix4x4f& Translate(const Vector3f& translation);

    Matrix4x4f& Transpose();
    double GetDeterminant() const;

    // A singular matrix gives all zeros and answers false. InvertGeneral3D ignores the bottom row.
    static bool InvertFull(const Matrix4x4f& in, Matrix4x4f& out);
    static bool InvertGeneral3D(const Matrix4x4f& in, Matrix4x4f& out);

    // A direction: the translation does not apply.
    constexpr Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return GetAxis(0) * v.x + GetAxis(1) * v.y + GetAxis(2) * v.z;
    }
    constexpr Vector3f MultiplyPoint3(const Vector3f& point) const { return MultiplyVector3(point) + GetPosition(); }
    // Divides by w. A point whose w is nearly zero becomes the origin.
    Vector3f PerspectiveMultiplyPoint3(const Vector3f& point) const;

    // Whole arrays as directions (3x3) or points (3x4). Strides are in bytes.
    static void TransformPoints3x3(const Matrix4x4f& matrix, const Vector3f* in, Vector3f* out, int count);
    static void TransformPoints3x3(const Matrix4x4f& matrix, const void* in, std::size_t inStride, void* out,
                                   std::size_t outStride, int count);
    static void TransformPoints3x4(const Matrix4x4f& matrix, const void* in, std::size_t inStride, void* out,
                                   std::size_t outStride, int count);

    static constexpr const char* GetTypeString() { return "Matrix4x4f"; }

    // Stored row by row, unlike in memory.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static constexpr const char* kNames[kSize][kSize] = {{"e00", "e01", "e02", "e03"},
                                                             {"e10", "e11", "e12", "e13"},
                                                             {"e20", "e21", "e22", "e23"},
                                                             {"e30", "e31", "e32", "e33"}};
        for (int row = 0; row < kSize; ++row)
        {
            for (int column = 0; column < kSize; ++column)
                transfer.Transfer(Get(row, column), kNames[row][column]);
        }
    }

private:
    std::array<float, kElementCount> m_Data{};
};

inline constexpr Matrix4x4f Matrix4x4f::kIdentity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

inline Matrix4x4f operator*(Matrix4x4f a, const Matrix4x4f& b)
{
    return a *= b;
}

// The product of two affine matrices; their bottom rows are taken as (0, 0, 0, 1).
void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);

enum class MatrixScale
{
    None = 0,
    Uniform = 1,
    NonUniform = 2,
};

// `uniformScale` is 1 unless the answer is Uniform.
MatrixScale ClassifyMatrixScale(const Matrix4x4f& matrix, float& uniformScale, float tolerance);

// Whether every element differs by less than `tolerance`.
bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance);
