// Transforms an interleaved vertex buffer by one matrix into a packed one, for combining and batching meshes.
// Each output vertex is its position, its normal, some 32-bit words copied bit for bit (colour, texture
// coordinates) and its tangent, as far as the layout has them. No state; any thread.
#pragma once

#include "Core/Math/VertexStream.h"

#include <array>
#include <cstddef>

// The normal follows the position in the source. `words` and `tangents` step by the same stride as `positions`,
// and may be null for a kernel that does not use them.
using VertexTransformKernel = void (*)(const void* positions, const void* end, const void* words,
                                       const Matrix4x4f& matrix, void* destination, std::size_t stride,
                                       const void* tangents);

inline constexpr std::size_t kMaxCopiedVertexWords = 5;
inline constexpr std::size_t kKernelsPerVertexLayout = kMaxCopiedVertexWords + 1;
inline constexpr std::size_t kVertexTransformKernelCount = 3 * kKernelsPerVertexLayout;

extern const std::array<VertexTransformKernel, kVertexTransformKernelCount> TransformVerticesStridedKernels;

constexpr std::size_t GetVertexTransformKernelIndex(VertexLayout layout, std::size_t copiedWords)
{
    return static_cast<std::size_t>(layout) * kKernelsPerVertexLayout + copiedWords;
}
