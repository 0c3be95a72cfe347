#include "Graphics/Renderers/IntermediateRenderer.h"
#include "Graphics/Renderers/LODGroup.h"
#include "Graphics/Shaders/Material.h"
#include "Objects/EventManager.h"
#include "Tests/Graphics/Cameras/CameraTest.h"

using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(CameraTest, RemovingANodeMovesTheLastNodeIntoItsPlace)
{
    BoxRenderer& first = MakeRenderer("First", {});
    BoxRenderer& second = MakeRenderer("Second", {});
    BoxRenderer& third = MakeRenderer("Third", {});
    Renderer::UpdatePendingRenderers();
    RendererScene& scene = GetRendererScene();
    ASSERT_EQ(scene.GetNodeCount(), 3);
    // The pending list takes new renderers at the front.
    EXPECT_EQ(third.GetSceneHandle(), 0);
    EXPECT_EQ(first.GetSceneHandle(), 2);

    second.GetGameObject()->Deactivate();
    EXPECT_EQ(second.GetSceneHandle(), RendererScene::kInvalidHandle);
    // Nor does one still waiting for its pass, whether its object goes or, registered and loaded again as an
    // animation does after writing its fields, it is switched off.
    BoxRenderer& waiting = MakeRenderer("Waiting", {});
    ASSERT_TRUE(waiting.IsOnPendingList());
    waiting.GetGameObject()->Deactivate();
    EXPECT_FALSE(waiting.IsOnPendingList());
    first.OnLoaded(LoadMode::Default);
    ASSERT_TRUE(first.IsOnPendingList());
    first.SetVisible(false);
    EXPECT_FALSE(first.IsOnPendingList());
    first.SetVisible(true);
    Renderer::UpdatePendingRenderers();
    ASSERT_EQ(scene.GetNodeCount(), 2);
    EXPECT_EQ(first.GetSceneHandle(), 1);
    EXPECT_EQ(scene.GetNode(1).renderer, &first);
    EXPECT_EQ(scene.GetNode(0).renderer, &third);

    // A dirty last node stays dirty under its new handle.
    first.GetGameObject()->GetTransform()->SetPosition({0.0f, 4.0f, 0.0f});
    EXPECT_THAT(scene.GetDirtyList(), ElementsAre(1));
    third.GetGameObject()->Deactivate();
    EXPECT_THAT(scene.GetDirtyList(), ElementsAre(0));
    scene.RecalculateDirtyBounds();
    EXPECT_EQ(scene.GetNode(0).worldAABB.center, (Vector3f{0.0f, 4.0f, 0.0f}));

    scene.RemoveRenderer(5);
    EXPECT_THAT(m_Log.Errors(), ElementsAre("Invalid SceneHandle"));

    // Removals during a camera's render wait for its end; then the highest handle goes first, so that the node
    // moved into a hole is never one still to go.
    BoxRenderer& fourth = MakeRenderer("Fourth", {});
    BoxRenderer& fifth = MakeRenderer("Fifth", {});
    Renderer::UpdatePendingRenderers();
    ASSERT_EQ(scene.GetNodeCount(), 3);
    ASSERT_EQ(first.GetSceneHandle(), 0);
    ASSERT_EQ(fourth.GetSceneHandle(), 2);
    scene.BeginCameraRender();
    first.GetGameObject()->Deactivate();
    fourth.GetGameObject()->Deactivate();
    EXPECT_EQ(scene.GetNodeCount(), 3);
    scene.EndCameraRender();
    ASSERT_EQ(scene.GetNodeCount(), 1);
    EXPECT_EQ(scene.GetNode(0).renderer, &fifth);
    EXPECT_EQ(fifth.GetSceneHandle(), 0);
}

TEST_F(CameraTest, RegistrationWaitsForThePendingPassAndFollowsEnabledVisibleAndActive)
{
    BoxRenderer& box = MakeRenderer("Box", {0.0f, 0.0f, 5.0f});
    EXPECT_FALSE(box.IsInScene());
    Renderer::UpdatePendingRenderers();
    EXPECT_TRUE(box.IsInScene());

    // Seen by a camera, it tells its listeners and then its game object; it tells of the end the other way round.
    // Switching off a visible renderer removes it at once, and its listeners hear of it once more.
    MakeCamera("Camera");
    const EventCallback note = [](void*, Object*, ObjectEvent event) {
        CameraTests::s_Journal.push_back(event == ObjectEvent::BecameVisible ? "Seen" : "Unseen");
    };
    box.AddListener(note, nullptr);
    RenderFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("OnPreCull Camera", "Seen", "OnBecameVisible Box", "OnPreRender Camera",
                                           "Draw Box", "OnPostRender Camera"));
    RenderFrame();
    EXPECT_THAT(TakeJournal(), testing::Not(testing::Contains("Seen")));
    box.SetVisible(false);
    box.RemoveListener(note, nullptr);
    EXPECT_FALSE(box.IsInScene());
    EXPECT_THAT(TakeJournal(), ElementsAre("OnBecameInvisible Box", "Unseen", "Unseen"));
    box.SetVisible(true);
    EXPECT_FALSE(box.IsInScene());
    Renderer::UpdatePendingRenderers();
    EXPECT_TRUE(box.IsInScene());

    box.SetRendererEnabled(false);
    EXPECT_FALSE(box.IsInScene());

    // An inactive object's renderer never joins.
    GameObject& inactive = CreateGameObjectWithTransform("Inactive");
    inactive.Deactivate();
    auto& hidden = *static_cast<BoxRenderer*>(AddComponent(inactive, ClassID{212}));
    EXPECT_FALSE(hidden.IsOnPendingList());
    Renderer::UpdatePendingRenderers();
    EXPECT_FALSE(hidden.IsInScene());
    // Not even when it is switched on there.
    hidden.SetRendererEnabled(false);
    hidden.SetRendererEnabled(true);
    Renderer::UpdatePendingRenderers();
    EXPECT_FALSE(hidden.IsInScene());

    // While a camera renders, additions are refused and the renderer stays out.
    box.SetRendererEnabled(true);
    GetRendererScene().BeginCameraRender();
    Renderer::UpdatePendingRenderers();
    GetRendererScene().EndCameraRender();
    EXPECT_FALSE(box.IsInScene());
}

TEST_F(CameraTest, ARenderersOwnMaterialTakesTheSlotOfTheSharedOne)
{
    BoxRenderer& box = MakeRenderer("Box", {});
    ASSERT_EQ(box.GetMaterialCount(), 1);
    const InstanceID first = box.GetMaterialID(0);

    // Past the end: the list grows to hold a copy of the default material, the slots between stay empty.
    Material* third = box.GetMaterial(2, true);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(box.GetMaterialCount(), 3);
    EXPECT_EQ(box.GetMaterialID(0), first);
    EXPECT_EQ(box.GetMaterialID(1), kNoInstanceID);
    EXPECT_EQ(box.GetMaterialID(2), third->GetInstanceID());
    EXPECT_EQ(third->GetShaderInstanceID(), Material::GetDefaultDiffuseMaterial()->GetShaderInstanceID());
    // The renderer's own copy comes back as it is.
    EXPECT_EQ(box.GetMaterial(2, true), third);
    EXPECT_EQ(box.GetMaterialCount(), 3);
    EXPECT_EQ(box.GetMaterial(-1, true), nullptr);
}

TEST_F(CameraTest, MaterialsSubsetIndicesAndLightmapIndex)
{
    BoxRenderer& box = MakeRenderer("Box", {});
    // A slot given up reads as none, whatever it held.
    box.SetMaterialCount(2);
    box.SetMaterialAt(CameraTests::kTransparent, 1);
    box.SetMaterialCount(1);
    EXPECT_EQ(box.GetMaterialID(1), kNoInstanceID);
    box.SetMaterialCount(2);
    EXPECT_EQ(box.GetMaterialID(1), kNoInstanceID);
    box.SetSubsetIndices({3, 5});
    box.SetMaterialCount(4);
    EXPECT_THAT(box.GetSubsetIndices(), ElementsAre(3, 5, 2, 3));
    EXPECT_EQ(box.GetSubsetIndex(1), 5);
    box.SetMaterialCount(1);
    EXPECT_THAT(box.GetSubsetIndices(), ElementsAre(3));
    // The count it already has changes nothing, not even its bounds.
    Renderer::UpdatePendingRenderers();
    ASSERT_TRUE(box.IsInScene());
    box.SetMaterialCount(1);
    EXPECT_FALSE(GetRendererScene().GetNode(box.GetSceneHandle()).dirty);
    EXPECT_EQ(box.GetMaterialID(3), kNoInstanceID);
    // Another count does, with or without sub-set indices.
    BoxRenderer& plain = MakeRenderer("Plain", {});
    Renderer::UpdatePendingRenderers();
    plain.SetMaterialCount(3);
    EXPECT_TRUE(GetRendererScene().GetNode(plain.GetSceneHandle()).dirty);
    EXPECT_TRUE(plain.GetSubsetIndices().empty());
    EXPECT_EQ(plain.GetSubsetIndex(2), 2);

    // A static batch without a live root draws with the identity transform, which is hidden and never saved.
    box.GetGameObject()->GetTransform()->SetPosition({7.0f, 0.0f, 0.0f});
    box.SetTransformDirty();
    EXPECT_EQ(box.GetWorldAABB().center, (Vector3f{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(box.GetRenderingTransform()->GetGameObject()->GetHideFlags(), HideFlags::HideAndDontSave);
    // New bounds alone are taken up too.
    box.box.center = {0.0f, 2.0f, 0.0f};
    box.SetBoundsDirty();
    EXPECT_EQ(box.GetWorldAABB().center, (Vector3f{0.0f, 2.0f, 0.0f}));
    box.box.center = {};
    GetRendererScene().RecalculateDirtyBounds();
    box.ClearSubsetIndices();
    EXPECT_TRUE(GetRendererScene().GetNode(box.GetSceneHandle()).dirty);
    box.SetTransformDirty();
    EXPECT_EQ(box.GetWorldAABB().center, (Vector3f{7.0f, 0.0f, 0.0f}));

    // No lightmap, and the whole of one at first; the two indices at the top are not lightmaps.
    EXPECT_EQ(box.GetLightmapIndex(), 255);
    EXPECT_EQ(box.GetLightmapTilingOffset(), (Vector4f{1.0f, 1.0f, 0.0f, 0.0f}));
    for (const auto& [index, lightmapped] : {std::pair{0, true}, std::pair{253, true}, std::pair{254, false}})
    {
        box.SetLightmapIndexInt(index);
        EXPECT_EQ(box.GetLightmapIndex(), index);
        EXPECT_EQ(box.IsLightmapped(), lightmapped) << index;
    }
    for (const int none : {-1, -2, 255})
    {
        box.SetLightmapIndexInt(none);
        EXPECT_EQ(box.GetLightmapIndex(), 255) << none;
    }
    EXPECT_TRUE(m_Log.Errors().empty());
    box.SetLightmapIndexInt(300);
    EXPECT_EQ(box.GetLightmapIndex(), 255);
    EXPECT_THAT(m_Log.Errors(), ElementsAre("Lightmap index must be less than 256"));
}

// A registered renderer hears at once when a script of its object starts or stops wanting OnWillRenderObject, and
// a change of layer reaches its node without waiting for the pending pass.
TEST_F(CameraTest, ARegisteredNodeFollowsTheWantedMessagesAndTheLayer)
{
    BoxRenderer& box = MakeRenderer("Box", {0.0f, 0.0f, 5.0f});
    Renderer::UpdatePendingRenderers();
    ASSERT_TRUE(box.IsInScene());
    const auto node = [&] { return GetRendererScene().GetNode(box.GetSceneHandle()); };
    EXPECT_FALSE(node().wantsWillRenderObject);
    for (const bool wants : {true, false})
    {
        ProbeOf(box).wantsWillRender = wants;
        box.GetGameObject()->UpdateMessageMask();
        EXPECT_EQ(node().wantsWillRenderObject, wants);
    }
    box.GetGameObject()->SetLayer(5);
    EXPECT_EQ(node().layer, 5u);

    // A registered renderer that the pending pass visits again leaves its node up to date and clean.
    box.box.center = {0.0f, 3.0f, 0.0f};
    box.SetBoundsDirty();
    ASSERT_TRUE(node().dirty);
    box.OnLoaded(LoadMode::Default);
    Renderer::UpdatePendingRenderers();
    EXPECT_EQ(node().worldAABB.center, (Vector3f{0.0f, 3.0f, 5.0f}));
    EXPECT_FALSE(node().dirty);
}

// Light probes are sampled at the anchor when it lives, else at the centre of the bounds the caller holds or the
// renderer's own, and never at a point that is not finite.
TEST_F(CameraTest, LightProbesAreSampledAtTheAnchorOrTheCentreOfFiniteBounds)
{
    BoxRenderer& box = MakeRenderer("Box", {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(box.GetLightProbeInterpolationPosition(), (Vector3f{1.0f, 2.0f, 3.0f}));
    SceneNode held;
    held.worldAABB = {{4.0f, 5.0f, 6.0f}, {1.0f, 1.0f, 1.0f}};
    EXPECT_EQ(box.GetLightProbeInterpolationPosition(&held), (Vector3f{4.0f, 5.0f, 6.0f}));
    held.worldAABB.extent.y = std::numeric_limits<float>::infinity();
    EXPECT_EQ(box.GetLightProbeInterpolationPosition(&held), (Vector3f{0.0f, 0.0f, 0.0f}));
    held.worldAABB.extent.y = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(box.GetLightProbeInterpolationPosition(&held), (Vector3f{0.0f, 0.0f, 0.0f}));

    GameObject& anchor = CreateGameObjectWithTransform("Anchor");
    anchor.GetTransform()->SetPosition({7.0f, 8.0f, 9.0f});
    box.SetLightProbeAnchor(anchor.GetTransform());
    EXPECT_EQ(box.GetLightProbeInterpolationPosition(&held), (Vector3f{7.0f, 8.0f, 9.0f}));
}

TEST_F(CameraTest, WorldBoundsFollowTheTransformWithScale)
{
    BoxRenderer& box = MakeRenderer("Box", {1.0f, 2.0f, 3.0f});
    box.box = {{0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}};
    box.GetGameObject()->GetTransform()->SetLocalScale({2.0f, 3.0f, 1.0f});
    const AABB& bounds = box.GetWorldAABB();
    EXPECT_EQ(bounds.center, (Vector3f{1.0f, 5.0f, 3.0f}));
    EXPECT_EQ(bounds.extent, (Vector3f{2.0f, 3.0f, 1.0f}));
    EXPECT_NE(box.GetTransformType() & kNonUniformScaleTransform, 0u);
    // The world matrix keeps rotation and position only, so the scale moves into the local bounds.
    EXPECT_EQ(box.GetLocalAABB().center, (Vector3f{0.0f, 3.0f, 0.0f}));
    EXPECT_EQ(box.GetLocalAABB().extent, (Vector3f{2.0f, 3.0f, 1.0f}));

    box.GetGameObject()->GetTransform()->SetLocalScale({2.0f, 2.0f, 2.0f});
    box.GetWorldAABB();
    EXPECT_FLOAT_EQ(box.GetInverseScale(), 0.5f);
    EXPECT_EQ(box.GetLocalAABB(), box.box);
    box.GetGameObject()->GetTransform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    box.GetWorldAABB();
    EXPECT_EQ(box.GetInverseScale(), 1.0f);
    EXPECT_EQ(box.GetTransformType(), kNoScaleTransform);
}

TEST_F(CameraTest, ALODGroupMarksItsRenderersNodesAndForgetsADestroyedRenderer)
{
    BoxRenderer& near = MakeRenderer("Near", {});
    BoxRenderer& both = MakeRenderer("Both", {});
    BoxRenderer& far = MakeRenderer("Far", {});
    GameObject& holder = CreateGameObjectWithTransform("Group");
    auto& group = *static_cast<LODGroup*>(AddComponent(holder, ClassID::LODGroup));
    group.SetLODs({{0.5f, {&near, &both}}, {0.1f, {&both, &far}}});
    EXPECT_NE(group.GetGroupIndex(), 0);
    EXPECT_EQ(both.GetLODGroup(), &group);

    Renderer::UpdatePendingRenderers();
    const SceneNode& node = GetRendererScene().GetNode(both.GetSceneHandle());
    EXPECT_EQ(node.lodGroupIndex, group.GetGroupIndex());
    EXPECT_EQ(node.lodLevelMask, 0b11);
    EXPECT_EQ(GetRendererScene().GetNode(far.GetSceneHandle()).lodLevelMask, 0b10);
    // A group has no switch of its own: it holds its index while its game object is active.
    holder.Deactivate();
    EXPECT_EQ(group.GetGroupIndex(), 0);
    holder.Activate();
    EXPECT_NE(group.GetGroupIndex(), 0);

    // The level's last entry takes the place of the destroyed one.
    DestroyObjectImmediate(near.GetGameObject());
    EXPECT_THAT(group.GetLODs()[0].m_Renderers, ElementsAre(PPtr<Renderer>(&both)));
    DestroyObjectImmediate(&holder);
    EXPECT_EQ(both.GetLODGroup(), nullptr);
}

namespace
{
class DrawRequest final : public IntermediateRenderer
{
public:
    void Render(int, const VertexChannelBindings&) override
    {
        // As the boxes do: a record of the camera's draws cannot hold this one.
        if (GetGfxDevice().IsRecording())
        {
            GetGfxDevice().RefuseRecord();
            return;
        }
        CameraTests::s_Journal.push_back("Draw Request");
    }
};
} // namespace

TEST_F(CameraTest, DrawRequestsOfTheFrameAreCulledLikeRenderersAndDroppedAfterIt)
{
    MakeCamera("Camera").SetCullingMask(~(1u << 8));
    // In front, behind, and in front on a layer the camera leaves out.
    for (const auto& [z, layer] : {std::pair{5.0f, 0u}, std::pair{-5.0f, 0u}, std::pair{5.0f, 8u}})
    {
        auto request = std::make_unique<DrawRequest>();
        Matrix4x4f matrix = Matrix4x4f::kIdentity;
        matrix.SetTranslate({0.0f, 0.0f, z});
        request->Initialize(matrix, {{}, {1.0f, 1.0f, 1.0f}}, CameraTests::kOpaque, layer, true, true);
        GetIntermediateRenderers().Add(std::move(request));
    }
    TakeJournal();
    RenderFrame();
    EXPECT_THAT(TakeJournal(),
                ElementsAre("OnPreCull Camera", "OnPreRender Camera", "Draw Request", "OnPostRender Camera"));
    EXPECT_TRUE(GetIntermediateRenderers().Get().empty());
}
