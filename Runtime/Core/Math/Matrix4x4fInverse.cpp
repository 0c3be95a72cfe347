// The determinant and the two inverses of Matrix4x4f.
#include "Core/Math/Matrix4x4f.h"

namespace
{
constexpr int kSize = Matrix4x4f::kSize;
constexpr double kSmallestSqrDeterminant = 1e-25;

// A row of the matrix, followed by the same row of what is becoming its inverse.
using AugmentedRow = std::array<float, 2 * kSize>;
using AugmentedRows = std::array<AugmentedRow, kSize>;

AugmentedRows Augment(const Matrix4x4f& matrix)
{
    AugmentedRows rows{};
    for (int row = 0; row < kSize; ++row)
    {
        for (int column = 0; column < kSize; ++column)
            rows[row][column] = matrix.Get(row, column);
        rows[row][kSize + row] = 1.0f;
    }
    return rows;
}

// Brings the row with the largest value in column `pivot` up to row `pivot`. A tie keeps the upper row.
void RaisePivotRow(AugmentedRows& rows, int pivot)
{
    for (int row = kSize - 1; row > pivot; --row)
    {
        if (std::abs(rows[row][pivot]) > std::abs(rows[row - 1][pivot]))
            std::swap(rows[row], rows[row - 1]);
    }
}

void SubtractRow(AugmentedRow& row, const AugmentedRow& other, float factor, int firstColumn)
{
    for (int column = firstColumn; column < 2 * kSize; ++column)
    {
        if (other[column] != 0.0f)
            row[column] -= factor * other[column];
    }
}

// Leaves the left half upper triangular. Answers false for a singular matrix.
bool EliminateDownwards(AugmentedRows& rows)
{
    for (int pivot = 0; pivot < kSize; ++pivot)
    {
        RaisePivotRow(rows, pivot);
        if (rows[pivot][pivot] == 0.0f)
            return false;
        for (int row = pivot + 1; row < kSize; ++row)
            SubtractRow(rows[row], rows[pivot], rows[row][pivot] / rows[pivot][pivot], pivot + 1);
    }
    return true;
}

void SubstituteUpwards(AugmentedRows& rows)
{
    for (int pivot = kSize - 1; pivot >= 0; --pivot)
    {
        const float scale = 1.0f / rows[pivot][pivot];
        for (int column = kSize; column < 2 * kSize; ++column)
            rows[pivot][column] *= scale;
        for (int row = 0; row < pivot; ++row)
            SubtractRow(rows[row], rows[pivot], rows[row][pivot], kSize);
    }
}

// Terms of one sign are summed first, so that the only cancellation is the last addition.
float GetDeterminant3x3(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    float positive = 0.0f;
    float negative = 0.0f;
    for (const float term :
         {x.x * y.y * z.z, x.y * y.z * z.x, x.z * y.x * z.y, -x.z * y.y * z.x, -x.y * y.x * z.z, -x.x * y.z * z.y})
        (term >= 0.0f ? positive : negative) += term;
    return positive + negative;
}
} // namespace

double Matrix4x4f::GetDeterminant() const
{
    // Expands by the 2x2 minors of the upper and the lower pair of rows.
    const auto minor = [this](int row, int a, int b) {
        return double{Get(row, a)} * Get(row + 1, b) - double{Get(row, b)} * Get(row + 1, a);
    };
    return minor(0, 0, 1) * minor(2, 2, 3) - minor(0, 0, 2) * minor(2, 1, 3) + minor(0, 0, 3) * minor(2, 1, 2) +
           minor(0, 1, 2) * minor(2, 0, 3) - minor(0, 1, 3) * minor(2, 0, 2) + minor(0, 2, 3) * minor(2, 0, 1);
}

bool Matrix4x4f::InvertFull(const Matrix4x4f& in, Matrix4x4f& out)
{
    AugmentedRows rows = Augment(in);
    if (!EliminateDownwards(rows))
    {
        out = Matrix4x4f();
        return false;
    }

    SubstituteUpwards(rows);
    for (int row = 0; row < kSize; ++row)
    {
        for (int column = 0; column < kSize; ++column)
            out.Get(row, column) = rows[row][kSize + column];
    }
    return true;
}

bool Matrix4x4f::InvertGeneral3D(const Matrix4x4f& in, Matrix4x4f& out)
{
    const Vector3f x = in.GetAxis(0);
    const Vector3f y = in.GetAxis(1);
    const Vector3f z = in.GetAxis(2);
    const Vector3f position = in.GetPosition();
    const float determinant = GetDeterminant3x3(x, y, z);
    if (determinant * determinant < kSmallestSqrDeterminant)
    {
        out = Matrix4x4f();
        return false;
    }

    // The rows of the adjugate are the cross products of the columns.
    out.SetOrthoNormalBasisInverse(Cross(y, z) / determinant, Cross(z, x) / determinant, Cross(x, y) / determinant);
    out.SetPosition(-out.MultiplyVector3(position));
    return true;
}
