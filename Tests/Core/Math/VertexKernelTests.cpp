/*
 * Runs the skinning and vertex transform kernels on small hand-made vertices and compares their
 * packed float output exactly. Skinning cases go through one helper that supplies a fixed bone
 * palette, while the transform case picks its kernel from a table by layout and copied word count.
 * The inputs are small integers and binary fractions, so exact comparison works without a
 * tolerance.
 */
#include "Core/Math/SkinningKernels.h"
#include "Core/Math/VertexTransformKernels.h"
#include "Tests/Support/MathMatchers.h"

#include <vector>

namespace
{
using Floats = std::vector<float>;

// The kernel gets no influence count, so `skin` needs one entry per vertex. The output is sized
// like the input, which suits kernels that keep the vertex format.
template <class Kernel, class Influence>
Floats Skin(Kernel kernel, const Floats& vertices, std::initializer_list<Influence> skin)
{
    const Matrix4x4f palette[] = {Matrix4x4f().SetTranslate({2, 0, 0}), Matrix4x4f().SetTranslate({0, 2, 0}),
                                  Matrix4x4f().SetScale({-1, 2, 1})};
    Floats out(vertices.size());
    kernel(BonePalette(palette), vertices.data(), vertices.data() + vertices.size(), skin.begin(), out.data());
    return out;
}
} // namespace

TEST(Skinning, EachVertexFollowsItsOwnBoneAndKeepsItsHandedness)
{
    // Bone 2 mirrors x and doubles y: the second normal becomes (0, 2, 0), not renormalised, and
    // the tangent's fourth float is copied unchanged.
    EXPECT_EQ(Skin(SkinVertices1BonePNT, {1, 1, 1, 0, 1, 0, 1, 0, 0, -1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 1}, {0, 2}),
              (Floats{3, 1, 1, 0, 1, 0, 1, 0, 0, -1, -1, 2, 1, 0, 2, 0, -1, 0, 0, 1}));
}

TEST(Skinning, BonesAreBlendedByTheirWeightsAsGiven)
{
    EXPECT_EQ(Skin(SkinVertices2BonesPN, {1, 1, 1, 0, 0, 1}, {BoneInfluence2{{0.5f, 0.5f}, {0, 1}}}),
              (Floats{2, 2, 1, 0, 0, 1}));
    // The weights add up to 2 and are not normalised: x is 0.25*3 + 0.25*3 + 0.5*1 + 1*(-1) = 1.
    EXPECT_EQ(Skin(SkinVertices4BonesP, {1, 1, 1}, {BoneInfluence{{0.25f, 0.25f, 0.5f, 1}, {0, 0, 1, 2}}}),
              (Floats{1, 4, 2}));
}

TEST(Skinning, ABoneOutsideThePaletteLeavesTheVertexWhereItIs)
{
    const Floats vertices{1, 2, 3, 4, 5, 6};
    // The palette has bones 0 to 2, so 3 and -1 miss it on either side.
    EXPECT_EQ(Skin(SkinVertices1BoneP, vertices, {3, -1}), vertices);
}

TEST(VertexTransform, EveryKernelPacksExactlyItsChannels)
{
    // Position, normal, tangent, five words and one float of padding.
    const Floats vertex{1, 2, 3, 0, 1, 0, 1, 0, 0, -1, 11, 12, 13, 14, 15, 99};
    // The second vertex, whose output is checked, differs from the first in every channel but the normal.
    const Floats last{2, 2, 3, 0, 1, 0, 1, 0, 0, 1, 21, 22, 23, 24, 25, 99};
    Floats source = vertex;
    source.insert(source.end(), last.begin(), last.end());
    const Matrix4x4f matrix = Matrix4x4f().SetTRS({0, 0, 1}, Quaternionf::kIdentity, {-1, 2, 1});

    for (const auto layout :
         {VertexLayout::Position, VertexLayout::PositionNormal, VertexLayout::PositionNormalTangent})
    {
        for (std::size_t words = 0; words <= kMaxCopiedVertexWords; ++words)
        {
            Floats expected{-2, 4, 4};
            if (layout != VertexLayout::Position)
                expected.insert(expected.end(), {0, 2, 0});
            // The copied words come before the tangent in the output, though they follow it in the
            // source.
            expected.insert(expected.end(), &last[10], &last[10 + words]);
            if (layout == VertexLayout::PositionNormalTangent)
                expected.insert(expected.end(), {-1, 0, 0, 1});

            Floats out(2 * expected.size());
            const VertexTransformKernel kernel =
                TransformVerticesStridedKernels[GetVertexTransformKernelIndex(layout, words)];
            kernel(source.data(), source.data() + source.size(), &source[10], matrix, out.data(),
                   vertex.size() * sizeof(float), &source[6]);
            // Checking the second vertex also catches a wrong input or output stride.
            EXPECT_THAT(std::span(out).last(expected.size()), testing::ElementsAreArray(expected));
        }
    }
}
