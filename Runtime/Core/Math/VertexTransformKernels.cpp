/*
 * Builds a table of vertex loops, one for each pairing of layout and copied word count, so that no
 * loop tests either per vertex. MakeKernels splits a table index into that pair, and must stay the
 * inverse of GetVertexTransformKernelIndex.
 */
#include "Core/Math/VertexTransformKernels.h"

#include <cstdint>
#include <utility>

namespace
{
template <VertexLayout kLayout, std::size_t kWords>
void TransformVertices(const void* positions, const void* end, const void* words, const Matrix4x4f& matrix,
                       void* destination, std::size_t stride, const void* tangents)
{
    VertexWriter out(destination);
    // Only the position cursor is compared with the end, so words and tangents must reach as far
    // as the positions do.
    for (std::size_t offset = 0; VertexReader(positions, offset).IsBefore(end); offset += stride)
    {
        VertexReader vertex(positions, offset);
        out.Write(matrix.MultiplyPoint3(vertex.Read<Vector3f>()));
        if constexpr (kLayout != VertexLayout::Position)
            out.Write(matrix.MultiplyVector3(vertex.Read<Vector3f>()));
        if constexpr (kWords > 0)
            out.Write(VertexReader(words, offset).Read<std::array<std::uint32_t, kWords>>());
        if constexpr (kLayout == VertexLayout::PositionNormalTangent)
            out.Write(TransformTangent(matrix, VertexReader(tangents, offset).Read<Vector4f>()));
    }
}

template <std::size_t... kIndex>
constexpr std::array<VertexTransformKernel, sizeof...(kIndex)> MakeKernels(std::index_sequence<kIndex...>)
{
    // Index 8 gives layout 8 / 6 = 1 and 8 % 6 = 2 words.
    return {TransformVertices<static_cast<VertexLayout>(kIndex / kKernelsPerVertexLayout),
                              kIndex % kKernelsPerVertexLayout>...};
}
} // namespace

const std::array<VertexTransformKernel, kVertexTransformKernelCount> TransformVerticesStridedKernels =
    MakeKernels(std::make_index_sequence<kVertexTransformKernelCount>());
