// The hot loops on 4x4 matrices, written as plain loops that the compiler vectorises. They demand no alignment,
// keep no state and run on any thread. An output may be one of the inputs.
#pragma once

#include "Core/Math/Matrix4x4f.h"

#include <cstddef>

void CopyMatrix4x4(const Matrix4x4f& source, Matrix4x4f& destination);
void TransposeMatrix4x4(const Matrix4x4f& source, Matrix4x4f& destination);

// out = a * b
void MultiplyMatrices4x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);

// out[i] = a[i] * b[i]
void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, std::size_t count);

// out[i] = base * (a[i] * b[i]), which makes a skinning palette of bone matrices and bind poses.
void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f& base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out,
                                    std::size_t count);
