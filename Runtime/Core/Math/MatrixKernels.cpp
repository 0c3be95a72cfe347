/*
 * Products are built in a local matrix and assigned when complete, so an output may share storage
 * with an input. The array kernels run from the front: `out` may be `a` or `b`, but an `out` that
 * starts part-way into one overwrites elements before they are read.
 */
#include "Core/Math/MatrixKernels.h"

namespace
{
constexpr int kSize = Matrix4x4f::kSize;

Matrix4x4f Product(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f product;
    for (int column = 0; column < kSize; ++column)
    {
        for (int row = 0; row < kSize; ++row)
        {
            product.Get(row, column) = a.Get(row, 0) * b.Get(0, column) + a.Get(row, 1) * b.Get(1, column) +
                                       a.Get(row, 2) * b.Get(2, column) + a.Get(row, 3) * b.Get(3, column);
        }
    }
    return product;
}
} // namespace

void CopyMatrix4x4(const Matrix4x4f& source, Matrix4x4f& destination)
{
    destination = source;
}

void TransposeMatrix4x4(const Matrix4x4f& source, Matrix4x4f& destination)
{
    // Without the copy, an in-place transpose would write (1, 0) before its old value had moved to
    // (0, 1).
    const Matrix4x4f original = source;
    for (int column = 0; column < kSize; ++column)
    {
        for (int row = 0; row < kSize; ++row)
            destination.Get(row, column) = original.Get(column, row);
    }
}

void MultiplyMatrices4x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    out = Product(a, b);
}

void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        out[i] = Product(a[i], b[i]);
}

void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f& base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out,
                                    std::size_t count)
{
    // `base` may be an element of `out`, and writing it would change the factor for later
    // products.
    const Matrix4x4f fixedBase = base;
    for (std::size_t i = 0; i < count; ++i)
        out[i] = Product(fixedBase, Product(a[i], b[i]));
}
