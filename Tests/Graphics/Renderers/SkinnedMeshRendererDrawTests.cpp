// Skinned mesh renderers drawn on Mesa: a quad whose right edge follows a second bone, skinned at its first draw
// and by the player's per-frame pass, the refusals of a skin that does not fit its bones, baking a pose, a mesh of
// blend shapes only, and the bounds that follow the bones.
#include "Core/Math/SkinningKernels.h"
#include "Graphics/Renderers/RendererScene.h"
#include "Graphics/Renderers/SkinnedMeshRenderer.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Settings/QualitySettings.h"
#include "Objects/Transfer/TransferNameConversions.h"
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

    // Older files named two of the fields otherwise.
    EXPECT_TRUE(TransferNameConversions::Get().HasFieldRename("SkinnedMeshRenderer", "m_LodMesh", "m_Mesh"));
    EXPECT_TRUE(TransferNameConversions::Get().HasFieldRename("SkinnedMeshRenderer", "m_Animation",
                                                              "m_DisableAnimationWhenOffscreen"));

    renderer.ResetDefaults();
    EXPECT_EQ(renderer.GetQuality(), 0);
    EXPECT_FALSE(renderer.GetUpdateWhenOffscreen());
    EXPECT_EQ(renderer.GetLocalBounds(), AABB{});
}

TEST_F(SkinnedMeshRendererDraw, AMeshOfBlendShapesOnlyIsCopiedAndDrawnWithTheRootsWholeMatrix)
{
    MakeCamera("Camera", {0, 0, 0, 1});
    Mesh& mesh = MakeQuadMesh();
    MeshBlendShape shape;
    shape.name = "Up";
    shape.aabbMinDelta = {0, -1, 0};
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
    EXPECT_EQ(bounds.center, (Vector3f{0.0f, 1.0f, 5.0f}));
    EXPECT_EQ(bounds.extent, (Vector3f{2.0f, 3.0f, 0.0f}));
    EXPECT_EQ(renderer.GetLocalBounds(), mesh.GetBounds());
    // Computed bounds are brought back into the root's position and rotation, keeping the scale.
    renderer.SetUpdateWhenOffscreen(true);
    EXPECT_EQ(renderer.GetLocalBounds().center, (Vector3f{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(renderer.GetLocalBounds().extent, (Vector3f{2.0f, 3.0f, 0.0f}));
    renderer.SetUpdateWhenOffscreen(false);
    // A uniform scale is kept in the type, with its inverse.
    gameObject.GetTransform()->SetLocalScale({2, 2, 2});
    renderer.SetTransformDirty();
    renderer.GetWorldAABB();
    EXPECT_EQ(renderer.GetTransformType(), std::uint32_t{kUniformScaleTransform});
    EXPECT_EQ(renderer.GetInverseScale(), 0.5f);
    gameObject.GetTransform()->SetLocalScale({2, 1, 1});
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
    // Recomputed, they are still the stored ones: once taken from the bones they are not taken again.
    renderer.SetTransformDirty();
    EXPECT_EQ(renderer.GetLocalBounds().center, stored.center);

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

    // Quality 0 takes the current level's bones a vertex: two at the default level; one of its own stays one.
    auto& quality = *CreateObject<QualitySettings>();
    quality.ResetDefaults();
    SetManagerInContext(ManagerSlot::QualitySettings, &quality);
    ASSERT_EQ(quality.GetCurrent().blendWeights, 2);
    const auto blendsUnevenly = [&](int bonesPerVertex) {
        renderer.SetQuality(bonesPerVertex);
        renderer.SetTransformDirty();
        renderer.GetWorldAABB();
        return (renderer.GetTransformType() & kNonUniformScaleTransform) != 0;
    };
    EXPECT_FALSE(blendsUnevenly(1));
    EXPECT_TRUE(blendsUnevenly(0));
    SetManagerInContext(ManagerSlot::QualitySettings, nullptr);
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

// Only renderers that are visible, enabled and active are on the list the frame's pass skins; one that comes back
// into view after the pass is skinned at its draw, so it never shows the pose it had when it left.
TEST_F(SkinnedMeshRendererDraw, TheFramePassListsOnlyVisibleEnabledActiveRenderers)
{
    Transform& camera = *MakeCamera("Camera", {0, 0, 0, 1}).GetGameObject()->GetTransform();
    SkinnedMeshRenderer& renderer = MakeSkinnedObject(MakeSkinnedQuad(), 1);
    RenderFrame();
    GetRendererScene().NotifyInvisible();
    EXPECT_TRUE(renderer.IsOnVisibleList());
    // The player's mode skins the list and hands back what it skinned; the other mode skins nothing.
    std::vector<SkinnedMeshRenderer*> skinned;
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(0, &skinned);
    EXPECT_TRUE(skinned.empty());
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kUpdateVisible, &skinned);
    EXPECT_THAT(skinned, testing::ElementsAre(&renderer));

    // Out of view, as the end of the frame tells it.
    camera.SetPosition({0, 0, 20});
    RenderFrame();
    GetRendererScene().NotifyInvisible();
    EXPECT_FALSE(renderer.IsOnVisibleList());
    camera.SetPosition({0, 0, 0});
    Bone(renderer, 1).SetPosition({2, 0, 5});
    RenderFrame();
    EXPECT_TRUE(renderer.IsOnVisibleList());
    EXPECT_TRUE(IsNearColor(ReadPixel(ColumnAt(2.5f), 32), kWhite));

    renderer.SetRendererEnabled(false);
    Renderer::UpdatePendingRenderers();
    EXPECT_FALSE(renderer.IsOnVisibleList());
    renderer.SetRendererEnabled(true);
    RenderFrame();
    EXPECT_TRUE(renderer.IsOnVisibleList());
    renderer.GetGameObject()->Deactivate();
    EXPECT_FALSE(renderer.IsOnVisibleList());
}

// Bounds that cannot be computed without a mesh, or from bones the mesh's bind poses do not match, are none; once
// they can be they come from the bones that hold vertices, a bone without any adding nothing.
TEST_F(SkinnedMeshRendererDraw, BoundsComeFromTheBonesThatHoldVerticesOnceTheyFitTheMesh)
{
    Mesh& fits = MakeSkinnedQuad();
    SkinnedMeshRenderer& renderer = MakeSkinnedObject(fits, 1);
    renderer.SetSharedMesh(nullptr);
    EXPECT_EQ(renderer.GetLocalBounds(), AABB{});
    renderer.SetSharedMesh(&fits);
    EXPECT_EQ(renderer.GetLocalBounds(), (AABB{{0, 0, 0}, {1, 1, 0}}));

    SkinnedMeshRenderer& wider = MakeSkinnedObject(MakeSkinnedQuad(3), 1);
    EXPECT_EQ(wider.GetLocalBounds(), AABB{});
    std::vector<PPtr<Transform>> bones = wider.GetBones();
    GameObject& idle = CreateGameObjectWithTransform("Idle");
    idle.GetTransform()->SetPosition({7, 0, 5});
    bones.emplace_back(idle.GetTransform());
    wider.SetBones(bones);
    wider.SetTransformDirty();
    EXPECT_EQ(wider.GetLocalBounds(), (AABB{{0, 0, 0}, {1, 1, 0}}));
}

// A bake poses the vertices in the renderer's own position and rotation (not its scale): each bone's bind pose
// first, then the bone, whose scale reaches normals and tangents unnormalised. A bone that is gone stands still;
// with none left, or no sub-mesh, nothing is baked.
TEST_F(SkinnedMeshRendererDraw, BakingPosesEachVertexByItsBindPoseThenItsBone)
{
    Mesh& mesh = MakeSkinnedQuad();
    const std::vector<Vector4f> tangents(4, Vector4f{1, 0, 0, 1});
    mesh.SetTangents(tangents.data(), tangents.size());
    std::vector<Matrix4x4f> poses(2, Matrix4x4f::kIdentity);
    poses[1].SetPosition({0, 1, 0});
    mesh.SetBindposes(poses.data(), poses.size());
    SkinnedMeshRenderer& renderer = MakeSkinnedObject(mesh, 1);
    renderer.GetGameObject()->GetTransform()->SetLocalScale({2, 2, 2});
    Bone(renderer, 1).SetLocalScale({2, 2, 2});
    // The root bone stands aside for the bake, and is back after it.
    GameObject& root = CreateGameObjectWithTransform("Root");
    root.GetTransform()->SetPosition({0, 0, 9});
    renderer.SetRootBone(root.GetTransform());

    Mesh& target = MakeQuadMesh();
    renderer.BakeMesh(target);
    EXPECT_EQ(renderer.GetRootBone().Get(), root.GetTransform());
    std::vector<Vector3f> positions;
    target.GetVertices(positions);
    ASSERT_EQ(positions.size(), 4u);
    EXPECT_EQ(positions[0], (Vector3f{-1, -1, 0}));
    EXPECT_EQ(positions[3], (Vector3f{2, 4, 0}));
    EXPECT_EQ(target.GetBounds(), (AABB{{0.5f, 1.5f, 0}, {1.5f, 2.5f, 0}}));
    std::vector<Vector3f> normals;
    target.GetNormals(normals);
    ASSERT_EQ(normals.size(), 4u);
    EXPECT_EQ(normals[0], (Vector3f{0, 0, -1}));
    EXPECT_EQ(normals[3], (Vector3f{0, 0, -2}));
    std::vector<Vector4f> bakedTangents;
    target.GetTangents(bakedTangents);
    ASSERT_EQ(bakedTangents.size(), 4u);
    EXPECT_EQ(bakedTangents[3], (Vector4f{2, 0, 0, 1}));

    DestroyObjectImmediate(Bone(renderer, 1).GetGameObject());
    renderer.BakeMesh(target);
    target.GetVertices(positions);
    EXPECT_EQ(positions[3], (Vector3f{1, 2, -5}));

    DestroyObjectImmediate(Bone(renderer, 0).GetGameObject());
    Mesh& untouched = MakeQuadMesh();
    renderer.BakeMesh(untouched);
    untouched.GetVertices(positions);
    EXPECT_EQ(positions[3], (Vector3f{1, 1, 0}));

    Mesh& noSubMeshes = MakeSkinnedQuad();
    noSubMeshes.SetSubMeshCount(0);
    SkinnedMeshRenderer& other = MakeSkinnedObject(noSubMeshes, 1);
    Bone(other, 1).SetPosition({2, 0, 5});
    other.BakeMesh(untouched);
    untouched.GetVertices(positions);
    EXPECT_EQ(positions[3], (Vector3f{1, 1, 0}));
}

// Bounds that follow the bones, turned on after the renderer was registered, go on following them frame by frame.
TEST_F(SkinnedMeshRendererDraw, OffscreenUpdatesTurnedOnLaterFollowTheBonesEveryFrame)
{
    MakeCamera("Camera", {0, 0, 0, 1});
    SkinnedMeshRenderer& renderer = MakeSkinnedObject(MakeSkinnedQuad(), 1);
    RenderFrame();
    RenderFrame();
    renderer.SetUpdateWhenOffscreen(true);
    RenderFrame();
    Bone(renderer, 1).SetPosition({2, 0, 5});
    RenderFrame();
    EXPECT_EQ(renderer.GetWorldAABB().center, (Vector3f{1.0f, 0.0f, 5.0f}));
}

// A pass that draws vertex colours gives a skin without any opaque white ones.
TEST_F(SkinnedMeshRendererDraw, APassThatDrawsColoursGivesTheSkinWhiteOnes)
{
    MakeCamera("Camera", {0, 0, 0, 1});
    Mesh& mesh = MakeSkinnedQuad();
    SkinnedMeshRenderer& renderer = MakeSkinnedObject(mesh, 1);
    Shader& colors = MakeShader(R"(
Shader "Test/VertexColor" {
    SubShader {
        Pass {
            Cull Off
            BindChannels { Bind "Vertex", vertex Bind "Color", color }
            SetTexture [_Dummy] { combine primary }
        }
    }
})");
    renderer.SetMaterialAt(MakeMaterial(colors).GetInstanceID(), 0);
    RenderFrame();
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), kWhite));
    std::vector<ColorRGBA> white;
    mesh.GetColors32(white);
    EXPECT_THAT(white, testing::ElementsAre(ColorRGBA{255, 255, 255, 255}, ColorRGBA{255, 255, 255, 255},
                                            ColorRGBA{255, 255, 255, 255}, ColorRGBA{255, 255, 255, 255}));
}
