/*
 * Checks how CombineMeshes joins triangles from several meshes into one. Each input names a mesh,
 * a sub-mesh, a transform and, if wanted, a lightmap placement. The first flag merges all inputs
 * into one sub-mesh instead of giving each its own, and the second applies the transforms. Inputs
 * are laid down in order, so vertex indices and bone indices are shifted by what came before them.
 * Many tests combine into the same destination again, which also shows that a new result replaces
 * the old one.
 */
#include "Core/Math/ColorRGBA.h"
#include "Graphics/Meshes/CombineMeshes.h"
#include "Tests/Graphics/Meshes/MeshTest.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace
{
using CombineTest = MeshTest;

Matrix4x4f Scaled(const Vector3f& scale)
{
    Matrix4x4f matrix;
    matrix.SetScale(scale);
    return matrix;
}

// A right triangle with corners at the origin and one unit along x and y, wound 0, 1, 2. Its
// optional normal lies halfway between x and y, so a mirrored or stretched axis shows in the ratio
// or the sign of the two.
Mesh& Triangle(MeshTest& test, bool withNormals)
{
    (void)test;
    Mesh& mesh = *CreateObject<Mesh>();
    const std::vector<Vector3f> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.SetVertices(positions.data(), 3);
    const std::vector<std::int32_t> triangle = {0, 1, 2};
    mesh.SetIndices(triangle.data(), 3, 0, kPrimitiveTriangles);
    if (withNormals)
    {
        const std::vector<Vector3f> normals(3, Normalize(Vector3f{1, 1, 0}));
        mesh.SetNormals(normals.data(), 3);
    }
    return mesh;
}

TEST_F(CombineTest, MirroringReversesWindingOnlyWhenTheMatrixIsApplied)
{
    Mesh& a = Triangle(*this, true);
    Mesh& out = *CreateObject<Mesh>();
    // A scale of -1 on one axis has a negative determinant and turns triangles inside out.
    // Reversing the index order keeps their front faces in front.
    const CombineInstance mirrored[] = {{&a, 0, Scaled({-1, 1, 1})}};
    CombineMeshes(mirrored, out, true, true);
    std::vector<std::int32_t> triangles;
    out.GetTriangles(triangles, 0);
    EXPECT_THAT(triangles, ElementsAre(2, 1, 0));
    std::vector<Vector3f> normals;
    out.GetNormals(normals);
    // The normal is mirrored along with the positions: x changes sign and y does not.
    EXPECT_FLOAT_EQ(normals[0].x, -std::sqrt(0.5f));
    EXPECT_FLOAT_EQ(normals[0].y, std::sqrt(0.5f));

    // Without the matrices nothing is mirrored, so reversing the winding here would itself turn
    // the triangle over.
    CombineMeshes(mirrored, out, true, false);
    out.GetTriangles(triangles, 0);
    EXPECT_THAT(triangles, ElementsAre(0, 1, 2));
}

// Normals and tangents go through the matrix that the transform's scale calls for: its own 3x3 over a scale that is
// near 1 or near uniform, unnormalised; else the inverse transpose, renormalised. Without matrices all are copied.
TEST_F(CombineTest, NormalsAndTangentsFollowTheScaleClassOfTheTransform)
{
    Matrix4x4f turnedAndStretched;
    turnedAndStretched.SetTRS({0, 0, 0}, AxisAngleToQuaternion(Vector3f::kZAxis, kPi / 2), {4, 1, 1});
    struct Row
    {
        const char* name;
        Matrix4x4f transform;
        Vector3f normal;
        Vector3f expectedNormal;
        Vector4f expectedTangent; // of the tangent (normal, -1)
    };
    // The rows sit in pairs on either side of the two 1e-5 thresholds. Just inside, the slight
    // excess survives: 2.00001 / 2 = 1.000005. Just outside, the result is renormalised to exactly
    // 1. The last row turns x into y, and its stretch of 4 must not remain in the length.
    const Row rows[] = {
        {"within 1e-5 of no scale", Scaled({1.000005f, 1, 1}), {1, 0, 0}, {1.000005f, 0, 0}, {1.000005f, 0, 0, -1}},
        {"just past no scale", Scaled({1.00005f, 1, 1}), {1, 0, 0}, {1, 0, 0}, {1, 0, 0, -1}},
        {"within 1e-5 of uniform", Scaled({2, 2, 2.00001f}), {0, 0, 1}, {0, 0, 2.00001f / 2}, {0, 0, 2.00001f / 2, -1}},
        {"just past uniform", Scaled({2, 2, 2.0001f}), {0, 0, 1}, {0, 0, 1}, {0, 0, 1, -1}},
        {"turned and stretched", turnedAndStretched, {1, 0, 0}, {0, 1, 0}, {0, 1, 0, -1}},
    };
    const auto expectNear = [](const auto& actual, const auto& expected, const char* what, const char* name) {
        // The tolerance of 1e-6 is finer than the excess of 5e-6 in the rows just inside a
        // threshold, so a result that was wrongly renormalised would fail.
        EXPECT_NEAR(actual.x, expected.x, 1e-6f) << what << " " << name;
        EXPECT_NEAR(actual.y, expected.y, 1e-6f) << what << " " << name;
        EXPECT_NEAR(actual.z, expected.z, 1e-6f) << what << " " << name;
    };
    Mesh& out = *CreateObject<Mesh>();
    for (const Row& row : rows)
    {
        Mesh& a = Triangle(*this, false);
        const std::vector<Vector3f> normals(3, row.normal);
        a.SetNormals(normals.data(), 3);
        // The w of a tangent holds a sign, not a direction. It must come through every transform
        // as -1, which is why it is compared exactly below.
        const std::vector<Vector4f> tangents(3, Vector4f{row.normal.x, row.normal.y, row.normal.z, -1});
        a.SetTangents(tangents.data(), 3);
        const CombineInstance input[] = {{&a, 0, row.transform}};
        std::vector<Vector3f> combinedNormals;
        std::vector<Vector4f> combinedTangents;
        std::vector<Vector3f> positions;

        CombineMeshes(input, out, true, true);
        out.GetNormals(combinedNormals);
        out.GetTangents(combinedTangents);
        // The sizes are asserted first, because the checks below index into the vectors.
        ASSERT_EQ(combinedNormals.size(), 3u) << row.name;
        ASSERT_EQ(combinedTangents.size(), 3u) << row.name;
        expectNear(combinedNormals[1], row.expectedNormal, "normal", row.name);
        expectNear(combinedTangents[1], row.expectedTangent, "tangent", row.name);
        EXPECT_EQ(combinedTangents[1].w, -1.0f) << row.name;

        // The same input without matrices: normals, tangents and positions come out as they went
        // in, whatever the scale class.
        CombineMeshes(input, out, true, false);
        out.GetNormals(combinedNormals);
        out.GetTangents(combinedTangents);
        out.GetVertices(positions);
        expectNear(combinedNormals[1], row.normal, "unmoved normal", row.name);
        expectNear(combinedTangents[1], row.normal, "unmoved tangent", row.name);
        EXPECT_EQ(positions[1], (Vector3f{1, 0, 0})) << row.name;
    }
}

TEST_F(CombineTest, UniformScaleKeepsNormalLengthsAndNonUniformScaleRenormalises)
{
    Mesh& a = Triangle(*this, true);
    Mesh& out = *CreateObject<Mesh>();
    const CombineInstance uniform[] = {{&a, 0, Scaled({2, 2, 2})}};
    CombineMeshes(uniform, out, true, true);
    std::vector<Vector3f> values;
    out.GetVertices(values);
    EXPECT_EQ(values[1], (Vector3f{2, 0, 0}));
    out.GetNormals(values);
    // The normal keeps length 1 although the positions doubled, because the matrix is divided by
    // its uniform scale before normals go through it.
    EXPECT_NEAR(Magnitude(values[0]), 1.0f, 1e-6f);

    // Normals go through the inverse transpose: stretching x by 4 tilts them towards y.
    const CombineInstance stretched[] = {{&a, 0, Scaled({4, 1, 1})}};
    CombineMeshes(stretched, out, true, true);
    out.GetNormals(values);
    EXPECT_NEAR(Magnitude(values[0]), 1.0f, 1e-6f);
    // The inverse transpose scales x by 1/4, so (1, 1, 0) becomes (0.25, 1, 0) before it is
    // renormalised. The matrix itself would give a ratio of 4.
    EXPECT_NEAR(values[0].x / values[0].y, 0.25f, 1e-6f);
}

// Three inputs with different channels: plain has positions only, skinnedFirst adds a skin, and
// rich has normals, colours, tangents and a skin. Their vertices land at 0 to 2, 3 to 5 and 6 to
// 8.
TEST_F(CombineTest, MissingChannelsGetDefaultsAndSkinsMerge)
{
    Mesh& plain = Triangle(*this, false);
    Mesh& rich = Triangle(*this, true);
    const std::vector<ColorRGBA> colors(3, ColorRGBA{10, 20, 30, 40});
    rich.SetColors32(colors.data(), 3);
    const std::vector<Vector4f> tangents(3, Vector4f{0, 0, 1, -1});
    rich.SetTangents(tangents.data(), 3);
    // Weights come first and bone indices second, so most of the weight, 0.75, belongs to bone 0
    // and 0.25 to bone 1.
    const std::vector<BoneInfluence> skin(3, BoneInfluence{{0.25f, 0.75f, 0, 0}, {1, 0, 0, 0}});
    rich.SetBoneWeights(skin.data(), 3);
    const std::vector<Matrix4x4f> poses(2, Matrix4x4f::kIdentity);
    std::vector<Matrix4x4f> richPoses(2, Matrix4x4f::kIdentity);
    // One pose is moved to z 7 so that it can be told from the identity poses in the combined
    // list.
    richPoses[0].SetPosition({0, 0, 7});
    rich.SetBindposes(richPoses.data(), 2);
    Mesh& skinnedFirst = Triangle(*this, false);
    skinnedFirst.SetBoneWeights(skin.data(), 3);
    skinnedFirst.SetBindposes(poses.data(), 2);

    Mesh& out = *CreateObject<Mesh>();
    const CombineInstance inputs[] = {{&plain, 0, Matrix4x4f::kIdentity},
                                      {&skinnedFirst, 0, Matrix4x4f::kIdentity},
                                      {&rich, 0, Matrix4x4f::kIdentity}};
    CombineMeshes(inputs, out, false, true);
    ASSERT_EQ(out.GetVertexCount(), 9u);
    std::vector<ColorRGBA> combined;
    out.GetColors32(combined);
    // Once one input has a channel, the whole result has it. Vertices of inputs without it get
    // white, a normal along y and the tangent (1, 0, 0, 1).
    EXPECT_EQ(combined[0], (ColorRGBA{255, 255, 255, 255}));
    EXPECT_EQ(combined[8], (ColorRGBA{10, 20, 30, 40}));
    std::vector<Vector3f> normals;
    out.GetNormals(normals);
    EXPECT_EQ(normals[0], Vector3f::kYAxis);
    std::vector<Vector4f> combinedTangents;
    out.GetTangents(combinedTangents);
    EXPECT_EQ(combinedTangents[0], (Vector4f{1, 0, 0, 1}));
    EXPECT_EQ(combinedTangents[8], (Vector4f{0, 0, 1, -1}));
    const auto& weights = out.GetBoneWeights();
    ASSERT_EQ(weights.size(), 9u);
    // An input without a skin gets zero weights for its vertices, and it adds no bind poses.
    EXPECT_EQ(weights[0].weight[0], 0.0f);
    // Bone indices are shifted by the bind poses of the inputs before. skinnedFirst starts at pose
    // 0, so its bone 1 stays 1; rich starts at pose 2, so its bone 1 becomes 3.
    EXPECT_EQ(weights[3].boneIndex[0], 1);
    EXPECT_EQ(weights[6].boneIndex[0], 3);
    EXPECT_THAT(weights[6].weight, ElementsAre(0.25f, 0.75f, 0, 0));
    // The poses are joined end to end, 2 + 2, and equal ones are not shared. The moved pose of
    // rich therefore lands at index 2.
    ASSERT_EQ(out.GetBindposes().size(), 4u);
    EXPECT_EQ(out.GetBindposes()[0].GetPosition(), (Vector3f{0, 0, 0}));
    EXPECT_EQ(out.GetBindposes()[2].GetPosition(), (Vector3f{0, 0, 7}));
    // The first flag is false, so each input keeps a sub-mesh of its own. Its indices still count
    // from the start of the shared vertices.
    ASSERT_EQ(out.GetSubMeshCount(), 3u);
    std::vector<std::int32_t> triangles;
    out.GetTriangles(triangles, 2);
    EXPECT_THAT(triangles, ElementsAre(6, 7, 8));

    // Weights without bind poses are no skin to merge.
    Mesh& weightsOnly = Triangle(*this, false);
    weightsOnly.SetBoneWeights(skin.data(), 3);
    const CombineInstance unposed[] = {{&weightsOnly, 0, Matrix4x4f::kIdentity}};
    CombineMeshes(unposed, out, true, true);
    // The destination held nine weights from the combine above, so an empty list also shows that
    // the old skin was dropped.
    EXPECT_TRUE(out.GetBoneWeights().empty());
}

TEST_F(CombineTest, MergedInstancesFollowEachOthersVerticesWithTheirOwnBoundsAndLightmapPlacement)
{
    Mesh& a = Triangle(*this, false);
    Mesh& b = Triangle(*this, false);
    const std::vector<Vector2f> uv = {{0, 0}, {1, 0}, {0, 1}};
    b.SetUV(0, uv.data(), 3);
    Matrix4x4f moved = Matrix4x4f::kIdentity;
    moved.SetTranslate({4, 0, 2});
    Mesh& out = *CreateObject<Mesh>();
    // The last four numbers are the lightmap placement: a scale of (2, 3), then an offset of
    // (0.25, 0.5).
    const CombineInstance inputs[] = {{&a, 0, Matrix4x4f::kIdentity}, {&b, 0, moved, {2, 3, 0.25f, 0.5f}}};
    CombineMeshes(inputs, out, true, true);
    ASSERT_EQ(out.GetSubMeshCount(), 1u);
    std::vector<std::int32_t> triangles;
    out.GetTriangles(triangles, 0);
    EXPECT_THAT(triangles, ElementsAre(0, 1, 2, 3, 4, 5));
    // The bounds are a centre and half sizes. The triangles span (0, 0, 0) to (5, 1, 2) once b has
    // moved by (4, 0, 2).
    EXPECT_EQ(out.GetBounds(), (AABB{{2.5f, 0.5f, 1}, {2.5f, 0.5f, 1}}));

    // Without second coordinates of its own, an instance places its first ones in the lightmap.
    std::vector<Vector2f> lightmap;
    out.GetUV(1, lightmap);
    ASSERT_EQ(lightmap.size(), 6u);
    EXPECT_EQ(lightmap[0], (Vector2f{0, 0}));
    // (1, 0) * (2, 3) + (0.25, 0.5) = (2.25, 0.5), and (0, 1) goes to (0.25, 3.5) in the same way.
    // The first input has no coordinates at all and gets zeros.
    EXPECT_EQ(lightmap[4], (Vector2f{2.25f, 0.5f}));
    EXPECT_EQ(lightmap[5], (Vector2f{0.25f, 3.5f}));
    std::vector<Vector2f> first;
    // The placement goes into the second channel alone; the first one keeps the coordinates as
    // they were.
    out.GetUV(0, first);
    EXPECT_THAT(first, ElementsAre(Vector2f{0, 0}, Vector2f{0, 0}, Vector2f{0, 0}, uv[0], uv[1], uv[2]));

    // Second coordinates of its own come first, and keep the channel without any lightmap placement.
    const std::vector<Vector2f> own = {{5, 6}, {7, 8}, {9, 10}};
    b.SetUV(1, own.data(), 3);
    const CombineInstance unplaced[] = {{&a, 0, Matrix4x4f::kIdentity}, {&b, 0, moved}};
    CombineMeshes(unplaced, out, true, true);
    out.GetUV(1, lightmap);
    EXPECT_THAT(lightmap, ElementsAre(Vector2f{0, 0}, Vector2f{0, 0}, Vector2f{0, 0}, own[0], own[1], own[2]));
}

TEST_F(CombineTest, RefusalsLeaveTheDestinationAsItWas)
{
    Mesh& a = Triangle(*this, false);
    Mesh& out = Triangle(*this, false);
    LogCapture log;

    // The empty transforms do no harm, as the matrices are not applied in this call.
    const CombineInstance withNull[] = {{&a, 0, Matrix4x4f::kIdentity}, {nullptr, 0, {}}, {&a, 0, {}}};
    CombineMeshes(withNull, out, false, false);
    EXPECT_THAT(log.Warnings(), ElementsAre("Combine mesh instance 1 is null."));
    // A null input still takes a sub-mesh, an empty one, so the inputs after it keep the sub-mesh
    // number of their place in the list.
    EXPECT_EQ(out.GetSubMeshCount(), 3u);
    EXPECT_EQ(out.GetSubMesh(1).indexCount, 0u);
    EXPECT_EQ(out.GetSubMesh(2).indexCount, 3u);

    // A sub-mesh that does not exist is warned about and adds nothing.
    const CombineInstance pastTheSubMeshes[] = {{&a, 0, Matrix4x4f::kIdentity}, {&a, 3, Matrix4x4f::kIdentity}};
    log.Clear();
    a.SetName("A");
    CombineMeshes(pastTheSubMeshes, out, true, false);
    EXPECT_THAT(log.Warnings(), ElementsAre("Submesh index 3 is invalid for mesh A."));
    EXPECT_EQ(out.GetVertexCount(), 3u);
    // Nor does it take a block of vertices: the next input's triangles start at the first vertex.
    const CombineInstance invalidFirst[] = {{&a, 3, Matrix4x4f::kIdentity}, {&a, 0, Matrix4x4f::kIdentity}};
    CombineMeshes(invalidFirst, out, true, false);
    std::vector<std::int32_t> triangles;
    out.GetTriangles(triangles, 0);
    EXPECT_THAT(triangles, ElementsAre(0, 1, 2));

    // Meshes that scripts may not read are refused, as a destination and as an input.
    Mesh& sealed = Triangle(*this, false);
    sealed.SetName("Sealed");
    // Closed only now, after Triangle has filled it with vertices.
    sealed.SetIsReadable(false);
    const CombineInstance fromSealed[] = {{&sealed, 0, Matrix4x4f::kIdentity}};
    const CombineInstance fromA[] = {{&a, 0, Matrix4x4f::kIdentity}};
    log.Clear();
    // Two refusals in a row, each with its own message: first the sealed mesh as the destination,
    // then as an input.
    CombineMeshes(fromA, sealed, true, false);
    CombineMeshes(fromSealed, out, true, false);
    EXPECT_THAT(log.Errors(), ElementsAre("Cannot combine into mesh that does not allow access: Sealed",
                                          "Cannot combine mesh that does not allow access: Sealed"));
    EXPECT_EQ(sealed.GetVertexCount(), 3u);
    EXPECT_EQ(out.GetVertexCount(), 3u);

    Mesh& before = Triangle(*this, false);
    const CombineInstance itself[] = {{&before, 0, Matrix4x4f::kIdentity}};
    log.Clear();
    CombineMeshes(itself, before, true, true);
    // The mesh was never named, so the message ends right after the colon.
    EXPECT_THAT(log.Errors(), ElementsAre("Cannot combine into a mesh that is also in the CombineInstances input: "));
    EXPECT_EQ(before.GetVertexCount(), 3u);

    // More vertices than 16-bit indices reach would wrap them: refused before anything changes.
    Mesh& big = *CreateObject<Mesh>();
    // 40000 vertices are within the limit of 65000 for one mesh, but the two instances together
    // make 80000. The limit applies to the sum, even when the same mesh comes twice.
    const std::vector<Vector3f> many(40000);
    big.SetVertices(many.data(), many.size());
    const CombineInstance twice[] = {{&big, 0, Matrix4x4f::kIdentity}, {&big, 0, Matrix4x4f::kIdentity}};
    log.Clear();
    CombineMeshes(twice, before, true, true);
    EXPECT_THAT(log.Errors(), ElementsAre("Mesh.vertices is too large. A mesh may not have more than 65000 vertices."));
    EXPECT_EQ(before.GetVertexCount(), 3u);
}
} // namespace
