// Skinned mesh renderers drawn on Mesa: a quad whose right edge follows a second bone, skinned at its first draw
// and by the player's per-frame pass, the refusals of a skin that does not fit its bones, baking a pose, a mesh of
// blend shapes only, and the bounds that follow the bones.
#include "Core/Math/SkinningKernels.h"
#include "Graphics/Renderers/SkinnedMeshRenderer.h"
#include "Objects/Transfer/TypeTreeTransfer.h"

#include "Tests/Graphics/Renderers/RendererDrawTest.h"
#include "Tests/Objects/Transfer/StoredForm.h"
#include <gmock/gmock.h>

#include <algorithm>

namespace
{
const std::array<int, 4> kBlack{0, 0, 0, 255};
const std::array<int, 4> kWhite{255, 255, 255, 255};

// Screen column of a point at depth 5 on the axis of a camera at the origin with the default view.
int ColumnAt(float x)
{
    return static_cast<int>(32.0f + x / 2.8868f * 32.0f);
}

class SkinnedMeshRendererDraw : public RendererDrawTest
{
protected:
    // The quad at depth 5 whose left edge hangs on bone 0 and right edge on bone 1, both at rest at its centre.
    Mesh& MakeSkinnedQuad(std::size_t bindPoses = 2)
    {
        Mesh& mesh = MakeQuadMesh();
        std::vector<BoneInfluence> skin(4);
        for (std::size_t vertex = 0; vertex < 4; ++vertex)
        {
            skin[vertex].weight[0] = 1.0f;
            skin[vertex].boneIndex[0] = vertex < 2 ? 0 : 1;
        }
        EXPECT_TRUE(mesh.SetBoneWeights(skin.data(), skin.size()));
        const std::vector<Matrix4x4f> poses(bindPoses, Matrix4x4f::kIdentity);
        mesh.SetBindposes(poses.data(), poses.size());
        mesh.OnLoaded(LoadMode::CreatedFromCode);
        return mesh;
    }

    SkinnedMeshRenderer& MakeSkinnedObject(Mesh& mesh, int quality)
    {
        GameObject& gameObject = CreateGameObjectWithTransform("Skinned");
        gameObject.GetTransform()->SetPosition({0, 0, 5});
        auto& renderer = *static_cast<SkinnedMeshRenderer*>(AddComponent(gameObject, ClassID::SkinnedMeshRenderer));
        renderer.SetMaterialCount(1);
        renderer.SetMaterialAt(MakeMaterial(MakeShader(kFlatShader)).GetInstanceID(), 0);
        renderer.SetQuality(quality);
        std::vector<PPtr<Transform>> bones;
        for (const char* name : {"Bone0", "Bone1"})
        {
            GameObject& bone = CreateGameObjectWithTransform(name);
            bone.GetTransform()->SetPosition({0, 0, 5});
            bones.emplace_back(bone.GetTransform());
        }
        renderer.SetBones(bones);
        renderer.SetSharedMesh(&mesh);
        return renderer;
    }

    static Transform& Bone(SkinnedMeshRenderer& renderer, std::size_t index)
    {
        return *renderer.GetBones()[index].Get();
    }
};
} // namespace

TEST_F(SkinnedMeshRendererDraw, AQuadFollowsItsBonesAtItsFirstDrawAndInTheFramePass)
{
    MakeCamera("Camera", {0, 0, 0, 1});
    for (const int quality : {1, 2, 4})
    {
        Mesh& mesh = MakeSkinnedQuad();
        SkinnedMeshRenderer& renderer = MakeSkinnedObject(mesh, quality);
        Bone(renderer, 1).SetPosition({2, 0, 5});

        // Not yet visible: the first draw skins it.
        RenderFrame();
        SavePng("SkinnedStretched" + std::to_string(quality));
        EXPECT_TRUE(renderer.IsOnVisibleList()) << quality;
        EXPECT_TRUE(IsNearColor(ReadPixel(ColumnAt(2.5f), 32), kWhite)) << quality;
        EXPECT_TRUE(IsNearColor(ReadPixel(ColumnAt(-0.5f), 32), kWhite)) << quality;
        EXPECT_TRUE(IsNearColor(ReadPixel(ColumnAt(-1.5f), 32), kBlack)) << quality;

        // Back at rest: the frame's pass skins it again before the cameras draw.
        Bone(renderer, 1).SetPosition({0, 0, 5});
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kUpdateVisible);
        RenderFrame();
        EXPECT_TRUE(IsNearColor(ReadPixel(ColumnAt(0.5f), 32), kWhite)) << quality;
        EXPECT_TRUE(IsNearColor(ReadPixel(ColumnAt(1.5f), 32), kBlack)) << quality;
        DestroyObjectImmediate(renderer.GetGameObject());
    }
}

TEST_F(SkinnedMeshRendererDraw, ASkinThatDoesNotFitItsBonesIsNotDrawn)
{
    MakeCamera("Camera", {0, 0, 0, 1});
    SkinnedMeshRenderer& renderer = MakeSkinnedObject(MakeSkinnedQuad(3), 1);
    RenderFrame();
    EXPECT_TRUE(m_Log.Contains("Number of bind poses doesn't match number of bones in skinned mesh."));
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), kBlack));

    // Three bones a vertex is no skin form: nothing is skinned, so nothing is drawn.
    renderer.SetSharedMesh(&MakeSkinnedQuad());
    renderer.SetQuality(3);
    RenderFrame();
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), kBlack));
    renderer.SetQuality(1);
    RenderFrame();
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), kWhite));

    // Bones on a mesh with neither skin nor blend shapes: refused at the draw, never skinned.
    renderer.SetSharedMesh(&MakeQuadMesh());
    RenderFrame();
    EXPECT_TRUE(m_Log.Contains("SkinnedMeshRenderer requires a mesh with skinning or blendshape information."));
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), kBlack));

    // A skin that names a bone the renderer lacks is refused as well.
    Mesh& beyond = MakeSkinnedQuad();
    std::vector<BoneInfluence> skin(4);
    for (BoneInfluence& influence : skin)
    {
        influence.weight[0] = 1.0f;
        influence.boneIndex[0] = 2;
    }
    ASSERT_TRUE(beyond.SetBoneWeights(skin.data(), skin.size()));
    renderer.SetSharedMesh(&beyond);
    const auto refusals = [&] {
        return std::ranges::count(m_Log.Errors(),
                                  "Number of bind poses doesn't match number of bones in skinned mesh.");
    };
    const auto before = refusals();
    RenderFrame();
    EXPECT_GT(refusals(), before);
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), kBlack));
}

TEST_F(SkinnedMeshRendererDraw, BakingWritesThePoseIntoAnotherMeshButNeverIntoItsOwn)
{
    Mesh& mesh = MakeSkinnedQuad();
    SkinnedMeshRenderer& renderer = MakeSkinnedObject(mesh, 1);
    Bone(renderer, 1).SetPosition({2, 0, 5});

    Mesh& target = MakeQuadMesh();
    renderer.BakeMesh(target);
    std::vector<Vector3f> baked;
    target.GetVertices(baked);
    ASSERT_EQ(baked.size(), 4u);
    EXPECT_FLOAT_EQ(baked[0].x, -1.0f);
    EXPECT_FLOAT_EQ(baked[3].x, 3.0f);
    EXPECT_TRUE(target.GetBoneWeights().empty());
    EXPECT_EQ(target.GetSubMeshCount(), 1u);

    // Each bone's own bind pose comes before its pose: bone 1's lifts its vertices by 1, bone 0's leaves them.
    std::vector<Matrix4x4f> poses(2, Matrix4x4f::kIdentity);
    poses[1].SetPosition({0, 1, 0});
    mesh.SetBindposes(poses.data(), poses.size());
    renderer.BakeMesh(target);
    target.GetVertices(baked);
    EXPECT_FLOAT_EQ(baked[0].y, -1.0f);
    EXPECT_FLOAT_EQ(baked[3].y, 2.0f);

    renderer.BakeMesh(mesh);
    EXPECT_TRUE(m_Log.Contains("cannot take the baked pose"));
    std::vector<Vector3f> source;
    mesh.GetVertices(source);
    EXPECT_FLOAT_EQ(source[3].x, 1.0f);
    EXPECT_EQ(mesh.GetBoneWeights().size(), 4u);
}

TEST_F(SkinnedMeshRendererDraw, BlendShapeWeightsOutsideTheShapesAreRefused)
{
    SkinnedMeshRenderer& renderer = MakeSkinnedObject(MakeSkinnedQuad(), 1);
    EXPECT_TRUE(renderer.GetBlendShapeWeights().empty());
    renderer.SetBlendShapeWeight(0, 1.0f);
    EXPECT_TRUE(m_Log.Contains("Array index (0) is out of bounds (size=0)"));
}

TEST_F(SkinnedMeshRendererDraw, TheRendererStoresItsFieldsAfterTheRenderersInOrder)
{
    auto& renderer = *CreateObject<SkinnedMeshRenderer>();
    renderer.SetQuality(2);
    renderer.SetUpdateWhenOffscreen(true);
    renderer.SetLocalBounds({{1, 2, 3}, {4, 5, 6}});
    dynamic_array<std::uint8_t> buffer;
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer write(sink, kNoTransferFlags);
    renderer.TransferWrite(write);
    write.FinishWriting();

    // The fields after the renderer's, as the stored form lays them out, written by hand.
    const Bytes tail =
        Pack(std::int32_t{2}, std::uint8_t{1}, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}, std::int32_t{0},
             std::int32_t{0},                  // m_Mesh
             std::int32_t{0},                  // m_Bones: none
             std::int32_t{0}, std::int32_t{0}, // m_RootBone
             1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0});
    const Bytes written(buffer.begin(), buffer.end());
    ASSERT_GT(written.size(), tail.size());
    EXPECT_EQ(Bytes(written.end() - static_cast<std::ptrdiff_t>(tail.size()), written.end()), tail);

    auto& loaded = *CreateObject<SkinnedMeshRenderer>();
    MemoryCacheReader source({written.data(), written.size()});
    BinaryReadTransfer read(source, 0, written.size(), kNoTransferFlags);
    loaded.TransferRead(read);
    EXPECT_EQ(read.End(), written.size());
    EXPECT_EQ(loaded.GetQuality(), 2);
    EXPECT_TRUE(loaded.GetUpdateWhenOffscreen());

    TypeTree tree;
    TypeTreeTransfer describe(tree, kNoTransferFlags, &renderer, sizeof(renderer));
    renderer.TransferTypeTree(describe);
    const std::string outline = Outline(tree);
    EXPECT_THAT(outline, testing::HasSubstr("SkinnedMeshRenderer Base -1 v2"));
    EXPECT_THAT(outline,
                testing::HasSubstr("int m_Quality 4 #800, bool m_UpdateWhenOffscreen 1 #4800, PPtr<Mesh> m_Mesh 8"));
    EXPECT_THAT(outline, testing::HasSubstr("vector m_Bones -1 #1"));
    EXPECT_THAT(outline, testing::HasSubstr("PPtr<Transform> m_RootBone 8"));
    EXPECT_THAT(outline, testing::HasSubstr("AABB m_AABB 24"));
    EXPECT_THAT(outline, testing::HasSubstr("bool m_DirtyAABB 1 #4001"));
}

TEST_F(SkinnedMeshRendererDraw, AMeshOfBlendShapesOnlyIsCopiedAndDrawnWithTheRootsWholeMatrix)
{
    MakeCamera("Camera", {0, 0, 0, 1});
    Mesh& mesh = MakeQuadMesh();
    MeshBlendShape shape;
    shape.name = "Up";
    shape.aabbMaxDelta = {0, 3, 0};
    mesh.SetBlendShapes({shape}, {});
    mesh.OnLoaded(LoadMode::CreatedFromCode);
    GameObject& gameObject = CreateGameObjectWithTransform("Shapes");
    gameObject.GetTransform()->SetPosition({0, 0, 5});
    gameObject.GetTransform()->SetLocalScale({2, 1, 1});
    auto& renderer = *static_cast<SkinnedMeshRenderer*>(AddComponent(gameObject, ClassID::SkinnedMeshRenderer));
    renderer.SetMaterialCount(1);
    renderer.SetMaterialAt(MakeMaterial(MakeShader(kFlatShader)).GetInstanceID(), 0);
    renderer.SetQuality(1);
    renderer.SetSharedMesh(&mesh);
    ASSERT_EQ(renderer.GetBlendShapeWeights().size(), 1u);

    // No bones: the vertices are copied as they are, and the whole matrix stretches them to twice the width.
    RenderFrame();
    EXPECT_TRUE(IsNearColor(ReadPixel(ColumnAt(1.5f), 32), kWhite));
    EXPECT_TRUE(IsNearColor(ReadPixel(ColumnAt(-1.5f), 32), kWhite));
    EXPECT_TRUE(IsNearColor(ReadPixel(ColumnAt(2.5f), 32), kBlack));

    // The weighted shape widens the bounds, which the renderer recomputes every frame.
    renderer.SetBlendShapeWeight(0, 1.0f);
    RenderFrame();
    const AABB& bounds = renderer.GetWorldAABB();
    EXPECT_EQ(bounds.center, (Vector3f{0.0f, 1.5f, 5.0f}));
    EXPECT_EQ(bounds.extent, (Vector3f{2.0f, 2.5f, 0.0f}));
    EXPECT_THAT(m_Log.Errors(), testing::IsEmpty());

    // A destroyed mesh lets go of the renderer and its weights; the renderer then draws nothing.
    DestroyObjectImmediate(&mesh);
    EXPECT_EQ(renderer.GetCachedMesh(), nullptr);
    EXPECT_TRUE(renderer.GetBlendShapeWeights().empty());
    RenderFrame();
    EXPECT_TRUE(IsNearColor(ReadPixel(ColumnAt(1.5f), 32), kBlack));
}

TEST_F(SkinnedMeshRendererDraw, BoundsFollowTheBonesEveryFrameOnlyWhenUpdatedOffscreen)
{
    MakeCamera("Camera", {0, 0, 0, 1});
    SkinnedMeshRenderer& renderer = MakeSkinnedObject(MakeSkinnedQuad(), 1);
    renderer.SetUpdateWhenOffscreen(true);
    Bone(renderer, 1).SetPosition({2, 0, 5});
    RenderFrame();
    EXPECT_EQ(renderer.GetWorldAABB().center, (Vector3f{1.0f, 0.0f, 5.0f}));
    EXPECT_EQ(renderer.GetWorldAABB().extent, (Vector3f{2.0f, 1.0f, 0.0f}));
    Bone(renderer, 1).SetPosition({4, 0, 5});
    RenderFrame();
    EXPECT_EQ(renderer.GetWorldAABB().center, (Vector3f{2.0f, 0.0f, 5.0f}));
    // In the renderer's own frame, which stands at depth 5.
    EXPECT_EQ(renderer.GetLocalBounds().center, (Vector3f{2.0f, 0.0f, 0.0f}));

    // Otherwise the bounds are those the bones had when they were last computed, kept in the root's space.
    renderer.SetUpdateWhenOffscreen(false);
    RenderFrame();
    const AABB stored = renderer.GetLocalBounds();
    Bone(renderer, 1).SetPosition({6, 0, 5});
    RenderFrame();
    EXPECT_EQ(renderer.GetLocalBounds().center, stored.center);
    EXPECT_EQ(renderer.GetLocalBounds().extent, stored.extent);
    EXPECT_EQ(stored.center, (Vector3f{2.0f, 0.0f, 0.0f}));

    // The bones carry the scale: of a mirroring, scaling root's type only the mirroring stays.
    renderer.GetGameObject()->GetTransform()->SetLocalScale({-2, 2, 2});
    renderer.SetTransformDirty();
    renderer.GetWorldAABB();
    EXPECT_EQ(renderer.GetTransformType(), std::uint32_t{kOddNegativeScaleTransform});
    renderer.GetGameObject()->GetTransform()->SetLocalScale({1, 1, 1});
    renderer.SetTransformDirty();
    renderer.GetWorldAABB();

    // Blending two or four bones a vertex may scale unevenly, so the type says so.
    EXPECT_EQ(renderer.GetTransformType() & kNonUniformScaleTransform, 0u);
    renderer.SetQuality(2);
    renderer.SetTransformDirty();
    renderer.GetWorldAABB();
    EXPECT_NE(renderer.GetTransformType() & kNonUniformScaleTransform, 0u);
}

// A root bone carries the stored bounds: the skeleton moved as a whole takes them along in the next frame, though
// nothing told the renderer.
TEST_F(SkinnedMeshRendererDraw, TheBoundsGoWhereTheRootBoneGoesEveryFrame)
{
    MakeCamera("Camera", {0, 0, 0, 1});
    SkinnedMeshRenderer& renderer = MakeSkinnedObject(MakeSkinnedQuad(), 1);
    renderer.SetRootBone(&Bone(renderer, 0));
    RenderFrame();
    EXPECT_EQ(renderer.GetWorldAABB().center, (Vector3f{0.0f, 0.0f, 5.0f}));
    for (std::size_t bone = 0; bone < 2; ++bone)
        Bone(renderer, bone).SetPosition({3, 0, 5});
    RenderFrame();
    EXPECT_EQ(renderer.GetWorldAABB().center, (Vector3f{3.0f, 0.0f, 5.0f}));
    EXPECT_EQ(renderer.GetLocalBounds().center, (Vector3f{0.0f, 0.0f, 0.0f}));
}

// What the mesh changes after its first draw reaches the renderer's own buffer: new triangles are drawn, and new
// blend shapes get their weights.
TEST_F(SkinnedMeshRendererDraw, AMeshChangedAfterItsFirstDrawIsDrawnAsItIsNow)
{
    MakeCamera("Camera", {0, 0, 0, 1});
    Mesh& mesh = MakeSkinnedQuad();
    SkinnedMeshRenderer& renderer = MakeSkinnedObject(mesh, 1);
    RenderFrame();
    EXPECT_TRUE(IsNearColor(ReadPixel(ColumnAt(0.6f), 32), kWhite));
    EXPECT_TRUE(IsNearColor(ReadPixel(ColumnAt(-0.6f), 32), kWhite));
    // The second of the quad's two triangles alone.
    const std::vector<std::int32_t> lowerRight = {0, 3, 2};
    ASSERT_TRUE(mesh.SetIndices(lowerRight.data(), lowerRight.size(), 0, kPrimitiveTriangles));
    RenderFrame();
    EXPECT_TRUE(IsNearColor(ReadPixel(ColumnAt(0.6f), 32), kWhite));
    EXPECT_TRUE(IsNearColor(ReadPixel(ColumnAt(-0.6f), 32), kBlack));

    MeshBlendShape shape;
    shape.name = "Up";
    mesh.SetBlendShapes({shape, shape}, {});
    EXPECT_EQ(renderer.GetBlendShapeWeights().size(), 2u);
}
