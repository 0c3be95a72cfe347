/*
 * One template, Skin, does the work, and the nine exported functions choose its vertex layout and
 * influence type. For each vertex it takes one entry of `skin`, gets a matrix from BlendBones and
 * passes the attributes from reader to writer in layout order. Layout and bone count are settled
 * at compile time, so the loop does not test for them.
 */
#include "Core/Math/SkinningKernels.h"

#include "Core/Math/VertexStream.h"

namespace
{
const Matrix4x4f& GetBone(BonePalette palette, std::int32_t index)
{
    // The cast turns a negative index into a huge one, so a single comparison rejects both -1 and
    // an index past the end.
    return static_cast<std::size_t>(index) < palette.size() ? palette[index] : Matrix4x4f::kIdentity;
}

// Chosen over the template for a plain index, which has no weights. It hands back a reference, so
// one-bone skinning copies no matrix.
const Matrix4x4f& BlendBones(BonePalette palette, std::int32_t index)
{
    return GetBone(palette, index);
}

// Blends the matrices element by element: weights 0.75 and 0.25 on elements 4 and 0 give 3. Slots
// of weight 0 are looked up too. An index outside the palette adds its weight of the identity,
// which pulls the vertex towards its unskinned place.
template <class Influence>
Matrix4x4f BlendBones(BonePalette palette, const Influence& influence)
{
    Matrix4x4f blend;
    for (std::size_t i = 0; i < std::size(influence.weight); ++i)
    {
        const Matrix4x4f& bone = GetBone(palette, influence.boneIndex[i]);
        for (int element = 0; element < Matrix4x4f::kElementCount; ++element)
            blend[element] += influence.weight[i] * bone[element];
    }
    return blend;
}

template <VertexLayout kLayout, class Influence>
void Skin(BonePalette palette, const void* begin, const void* end, const Influence* skin, void* out)
{
    VertexReader source(begin);
    VertexWriter destination(out);
    // `end` must lie a whole number of vertices after `begin`, since it is tested between
    // vertices. A PNT vertex has 3 + 3 + 4 floats, 40 bytes, so 120 bytes use three entries of
    // `skin`.
    while (source.IsBefore(end))
    {
        // The reference binds to the palette's own matrix for one bone, and keeps the blended
        // temporary alive for several.
        const Matrix4x4f& matrix = BlendBones(palette, *skin++);
        destination.Write(matrix.MultiplyPoint3(source.Read<Vector3f>()));
        if constexpr (kLayout != VertexLayout::Position)
            destination.Write(matrix.MultiplyVector3(source.Read<Vector3f>()));
        if constexpr (kLayout == VertexLayout::PositionNormalTangent)
            destination.Write(TransformTangent(matrix, source.Read<Vector4f>()));
    }
}
} // namespace

void SkinVertices1BoneP(BonePalette palette, const void* begin, const void* end, const std::int32_t* skin, void* out)
{
    Skin<VertexLayout::Position>(palette, begin, end, skin, out);
}

void SkinVertices1BonePN(BonePalette palette, const void* begin, const void* end, const std::int32_t* skin, void* out)
{
    Skin<VertexLayout::PositionNormal>(palette, begin, end, skin, out);
}

void SkinVertices1BonePNT(BonePalette palette, const void* begin, const void* end, const std::int32_t* skin, void* out)
{
    Skin<VertexLayout::PositionNormalTangent>(palette, begin, end, skin, out);
}

void SkinVertices2BonesP(BonePalette palette, const void* begin, const void* end, const BoneInfluence2* skin, void* out)
{
    Skin<VertexLayout::Position>(palette, begin, end, skin, out);
}

void SkinVertices2BonesPN(BonePalette palette, const void* begin, const void* end, const BoneInfluence2* skin,
                          void* out)
{
    Skin<VertexLayout::PositionNormal>(palette, begin, end, skin, out);
}

void SkinVertices2BonesPNT(BonePalette palette, const void* begin, const void* end, const BoneInfluence2* skin,
                           void* out)
{
    Skin<VertexLayout::PositionNormalTangent>(palette, begin, end, skin, out);
}

// The same loop serves two and four bones, because BlendBones takes the number of slots from the
// influence's weight array.
void SkinVertices4BonesP(BonePalette palette, const void* begin, const void* end, const BoneInfluence* skin, void* out)
{
    Skin<VertexLayout::Position>(palette, begin, end, skin, out);
}

void SkinVertices4BonesPN(BonePalette palette, const void* begin, const void* end, const BoneInfluence* skin, void* out)
{
    Skin<VertexLayout::PositionNormal>(palette, begin, end, skin, out);
}

void SkinVertices4BonesPNT(BonePalette palette, const void* begin, const void* end, const BoneInfluence* skin,
                           void* out)
{
    Skin<VertexLayout::PositionNormalTangent>(palette, begin, end, skin, out);
}
