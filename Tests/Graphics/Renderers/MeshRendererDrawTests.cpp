// Mesh renderers drawn by cameras on Mesa: lighting, the transparent queue's order, two cameras, and the batches
// the renderers hand to the device, read back as pixels and draw calls.
#include "Graphics/Device/VBO.h"
#include "Graphics/Meshes/MeshUploads.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Settings/BuildSettings.h"
#include "Tests/Graphics/Renderers/RendererDrawTest.h"
#include "Tools/Builder/FieldFiller.h"

namespace
{
using MeshRendererDraw = RendererDrawTest;

const std::array<int, 4> kBlack{0, 0, 0, 255};
const std::array<int, 4> kWhite{255, 255, 255, 255};

// Screen column of a point at depth 5 on the axis of a camera at the origin with the default view.
int ColumnAt(float x)
{
    return static_cast<int>(32.0f + x / 2.8868f * 32.0f);
}

// Two squares of side 1 already in world space at depth 5, centred 2 left and 2 right of the axis, one sub-mesh each,
// as a static batch leaves them.
Mesh& MakeTwoSquaresMesh()
{
    Mesh& combined = *CreateObject<Mesh>();
    combined.ResetDefaults();
    const std::vector<Vector3f> positions{{-2.5f, -0.5f, 5}, {-2.5f, 0.5f, 5}, {-1.5f, 0.5f, 5}, {-1.5f, -0.5f, 5},
                                          {1.5f, -0.5f, 5},  {1.5f, 0.5f, 5},  {2.5f, 0.5f, 5},  {2.5f, -0.5f, 5}};
    combined.SetVertices(positions.data(), positions.size());
    combined.SetSubMeshCount(2);
    const std::vector<std::int32_t> left{0, 1, 2, 0, 2, 3};
    const std::vector<std::int32_t> right{4, 5, 6, 4, 6, 7};
    combined.SetIndices(left.data(), left.size(), 0, kPrimitiveTriangles);
    combined.SetIndices(right.data(), right.size(), 1, kPrimitiveTriangles);
    combined.OnLoaded(LoadMode::CreatedFromCode);
    return combined;
}
} // namespace

TEST_F(MeshRendererDraw, AMeshFacingADirectionalLightIsLitAndDarkWithoutIt)
{
    Camera& camera = MakeCamera("Camera", {0, 0, 0, 1});
    (void)camera;
    Mesh& quad = MakeQuadMesh();
    MakeMeshObject("Quad", quad, MakeMaterial(MakeShader(kLitShader)), {0, 0, 5});
    Light& light = MakeDirectionalLight({1, 1, 1, 1}, 1.0f);

    RenderFrame();
    SavePng("RendererLit");
    const auto lit = ReadPixel(32, 32);
    EXPECT_GT(lit[0], 100);
    EXPECT_NEAR(lit[0], lit[1], 2);
    EXPECT_NEAR(lit[0], lit[2], 2);
    EXPECT_TRUE(IsNearColor(ReadPixel(2, 2), kBlack));

    light.SetEnabled(false);
    RenderFrame();
    EXPECT_LT(ReadPixel(32, 32)[0] + 60, lit[0]);
}

TEST_F(MeshRendererDraw, TransparentMeshesBlendFromTheBackToTheFront)
{
    MakeCamera("Camera", {0, 0, 0, 1});
    Shader& shader = MakeShader(kTransparentShader);
    Mesh& quad = MakeQuadMesh();
    // Made front first, so that the scene's own order would draw them the wrong way round.
    MakeMeshObject("Near", quad, MakeMaterial(shader, {1, 0, 0, 0.5f}), {0, 0, 4});
    MakeMeshObject("Far", quad, MakeMaterial(shader, {0, 0, 1, 0.5f}), {0, 0, 6});

    RenderFrame();
    SavePng("RendererTransparent");
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), {128, 0, 64, 255}, 4)) << int(ReadPixel(32, 32)[2]);
}

TEST_F(MeshRendererDraw, TwoCamerasDrawTheSceneIntoTheirOwnHalves)
{
    Camera& left = MakeCamera("Left", {1, 0, 0, 1});
    left.SetNormalizedViewportRect({0.0f, 0.0f, 0.5f, 1.0f});
    Camera& right = MakeCamera("Right", {0, 1, 0, 1}, {0, 0, -5});
    right.SetNormalizedViewportRect({0.5f, 0.0f, 0.5f, 1.0f});
    right.SetDepth(1);
    MakeMeshObject("Quad", MakeQuadMesh(), MakeMaterial(MakeShader(kFlatShader)), {0, 0, 5});

    RenderFrame();
    SavePng("RendererTwoCameras");
    EXPECT_TRUE(IsNearColor(ReadPixel(2, 2), {255, 0, 0, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(16, 32), kWhite));
    EXPECT_TRUE(IsNearColor(ReadPixel(62, 2), {0, 255, 0, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(48, 32), kWhite));
    // The right camera stands twice as far away: the quad covers less of its half.
    EXPECT_TRUE(IsNearColor(ReadPixel(48, 24), {0, 255, 0, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(16, 24), kWhite));
}

TEST_F(MeshRendererDraw, AnOffScreenCameraDrawsIntoItsRenderTextureAndTheScreenCameraIntoTheBackBuffer)
{
    RenderTexture* texture = CreateObject<RenderTexture>();
    texture->ResetDefaults();
    texture->SetWidth(32);
    texture->SetHeight(32);
    ASSERT_TRUE(texture->Create());
    Camera& offScreen = MakeCamera("OffScreen", {0, 0, 1, 1});
    offScreen.SetTargetTextureID(texture->GetInstanceID());
    MakeCamera("Screen", {1, 0, 0, 1}, {0, 0, -5});
    MakeMeshObject("Quad", MakeQuadMesh(), MakeMaterial(MakeShader(kFlatShader)), {0, 0, 5});

    RenderFrame();
    SavePng("RendererScreenCamera");
    EXPECT_TRUE(IsNearColor(ReadPixel(2, 2), {255, 0, 0, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), kWhite));
    // Seen from twice as near, the quad covers more of the texture than of the screen.
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32 + 8), {255, 0, 0, 255}));

    ASSERT_TRUE(RenderTexture::SetActive(texture));
    EXPECT_TRUE(IsNearColor(ReadPixel(1, 1), {0, 0, 255, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(16, 16), kWhite));
    EXPECT_TRUE(IsNearColor(ReadPixel(16, 16 + 4), kWhite));
    RenderTexture::SetActive(nullptr);
}

TEST_F(MeshRendererDraw, SmallMeshesOfOneMaterialAreDrawnAsOneDynamicBatch)
{
    MakeCamera("Camera", {0, 0, 0, 1});
    Material& material = MakeMaterial(MakeShader(kFlatShader));
    struct Case
    {
        int columns;
        int drawCalls;
        int mirrored; // the quad drawn mirrored, which no batch of unmirrored ones takes
    };
    // 4 and 302 vertices: the second is over the limit of a batched mesh.
    for (const Case& test : {Case{1, 1, -1}, Case{150, 8, -1}, Case{1, 3, 3}})
    {
        Mesh& quad = MakeQuadMesh(test.columns);
        std::vector<MeshRenderer*> renderers;
        for (int index = 0; index < 8; ++index)
        {
            const float side = index == test.mirrored ? -0.3f : 0.3f;
            renderers.push_back(&MakeMeshObject("Quad", quad, material, {-3.5f + static_cast<float>(index), 0, 10},
                                                {side, 0.3f, 0.3f}));
        }
        EXPECT_EQ(RenderFrame(), test.drawCalls) << test.columns << " " << test.mirrored;
        SavePng("RendererBatch" + std::to_string(test.columns) + (test.mirrored >= 0 ? "Mirrored" : ""));
        for (int index = 0; index < 8; ++index)
        {
            const int x = static_cast<int>(32.0f + (-3.5f + static_cast<float>(index)) / 5.7735f * 32.0f);
            EXPECT_TRUE(IsNearColor(ReadPixel(x, 32), kWhite)) << index;
        }
        for (MeshRenderer* renderer : renderers)
            DestroyObjectImmediate(renderer->GetGameObject());
    }
}

// The build's switch as a settings file gives it: the builder fills the settings through their own transfers, the
// same read the player does. Off, small meshes are each drawn alone and a static batch is still one draw.
TEST_F(MeshRendererDraw, TheBuildsDynamicBatchingSwitchLeavesStaticBatchesAlone)
{
    auto& settings = *CreateObject<BuildSettings>();
    settings.ResetDefaults();
    SetManagerInContext(ManagerSlot::BuildSettings, &settings);
    MakeCamera("Camera", {0, 0, 0, 1});
    Material& material = MakeMaterial(MakeShader(kFlatShader));
    // A row of four small quads above the axis, and two squares of one combined mesh on it.
    Mesh& quad = MakeQuadMesh();
    const std::array<float, 4> row{-1.5f, -0.5f, 0.5f, 1.5f};
    for (const float x : row)
        MakeMeshObject("Small", quad, material, {x, 1.5f, 5}, {0.3f, 0.3f, 0.3f});
    Mesh* combined = &MakeTwoSquaresMesh();
    for (const std::uint32_t subMesh : {0u, 1u})
        MakeMeshObject("Part", *combined, material, {}).SetSubsetIndices({subMesh});

    // Off first, then on again, so that the settings end as every other test finds the build.
    for (const auto& [on, drawCalls] : {std::pair{false, 4 + 1}, {true, 1 + 1}})
    {
        YAML::Node fields;
        fields["enableDynamicBatching"] = on;
        FillGeneratedFields(settings, fields);
        ASSERT_EQ(GetBuildSettings()->IsDynamicBatchingEnabled(), on);
        EXPECT_EQ(RenderFrame(), drawCalls) << on;
        // Each small quad reaches the screen, 16 rows above the middle, and both parts of the static batch.
        for (const float x : row)
            EXPECT_TRUE(IsNearColor(ReadPixel(ColumnAt(x), 32 + 16), kWhite)) << on << " " << x;
        EXPECT_TRUE(IsNearColor(ReadPixel(ColumnAt(-2.0f), 32), kWhite)) << on;
        EXPECT_TRUE(IsNearColor(ReadPixel(ColumnAt(2.0f), 32), kWhite)) << on;
        EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), kBlack)) << on;
    }
    DestroyObjectImmediate(&settings);
    EXPECT_EQ(GetBuildSettings(), nullptr);
}

TEST_F(MeshRendererDraw, ANonUniformScaleReachesTheScreenWithOrWithoutTheMeshsVertexCopy)
{
    MakeCamera("Camera", {0, 0, 0, 1});
    Material& material = MakeMaterial(MakeShader(kFlatShader));
    Mesh& readable = MakeQuadMesh();
    Mesh& dropped = MakeQuadMesh();
    dropped.SetIsReadable(false);
    dropped.OnLoaded(LoadMode::CreatedFromCode);
    ASSERT_EQ(dropped.GetVertexData().GetDataPtr(), nullptr);

    // Stretched to a width of 6 at depth 5, wider than the view: both edges of the screen are covered.
    MeshRenderer& copied = MakeMeshObject("Copied", readable, material, {0, 1.5f, 5}, {3, 0.5f, 1});
    MeshRenderer& alone = MakeMeshObject("Alone", dropped, material, {0, -1.5f, 5}, {3, 0.5f, 1});
    // Two entries of one material: the one without vertices is drawn alone, not batched.
    EXPECT_EQ(RenderFrame(), 2);
    SavePng("RendererNonUniform");
    EXPECT_NE(copied.GetScaledMesh(), nullptr);
    EXPECT_EQ(alone.GetScaledMesh(), nullptr);
    // Centred 1.5 above and below the axis: 16 pixels from the middle.
    for (const int y : {32 + 16, 32 - 16})
    {
        EXPECT_TRUE(IsNearColor(ReadPixel(1, y), kWhite)) << y;
        EXPECT_TRUE(IsNearColor(ReadPixel(62, y), kWhite)) << y;
    }
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), kBlack));

    // Another non-uniform scale makes the copy again: a width of 2 leaves both edges of the screen.
    copied.GetGameObject()->GetTransform()->SetLocalScale({1, 0.5f, 1});
    RenderFrame();
    EXPECT_TRUE(IsNearColor(ReadPixel(1, 32 + 16), kBlack));
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32 + 16), kWhite));

    // Back to a uniform scale: the private copy goes.
    copied.GetGameObject()->GetTransform()->SetLocalScale({1, 1, 1});
    RenderFrame();
    EXPECT_EQ(copied.GetScaledMesh(), nullptr);
}

TEST_F(MeshRendererDraw, AFilterGivesItsMeshToARendererAddedAfterIt)
{
    Mesh& quad = MakeQuadMesh();
    GameObject& gameObject = CreateGameObjectWithTransform("Late");
    auto& filter = *static_cast<MeshFilter*>(AddComponent(gameObject, ClassID::MeshFilter));
    filter.SetSharedMeshObject(&quad);
    auto& renderer = *static_cast<MeshRenderer*>(AddComponent(gameObject, ClassID::MeshRenderer));
    EXPECT_EQ(renderer.GetCachedMesh(), &quad);

    // A deleted mesh leaves the renderer drawing nothing, with empty bounds.
    DestroyObjectImmediate(&quad);
    EXPECT_EQ(renderer.GetCachedMesh(), nullptr);
    EXPECT_EQ(renderer.GetMeshForRendering(), nullptr);

    // The filter's own mesh, as a script asks for it: the shared one copied once, and the copy is what is drawn.
    Mesh& shared = MakeQuadMesh();
    filter.SetSharedMeshObject(&shared);
    Mesh* own = filter.GetInstantiatedMesh();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, &shared);
    EXPECT_EQ(filter.GetInstantiatedMesh(), own);
    EXPECT_EQ(renderer.GetCachedMesh(), own);
}

TEST_F(MeshRendererDraw, TheMaterialServiceAnswersQueuesAndPassesFromTheShader)
{
    RenderMaterials* materials = GetRenderMaterials();
    ASSERT_NE(materials, nullptr);
    Material& transparent = MakeMaterial(MakeShader(kTransparentShader));
    Material& flat = MakeMaterial(MakeShader(kFlatShader));
    EXPECT_EQ(materials->GetRenderQueue(transparent.GetInstanceID()), kTransparentQueue);
    EXPECT_EQ(materials->GetRenderQueue(flat.GetInstanceID()), kGeometryQueue);
    EXPECT_EQ(materials->GetPassCount(flat.GetInstanceID()), 1);
    EXPECT_NE(materials->SetPass(flat.GetInstanceID(), 0), nullptr);
    // No material: the default one.
    EXPECT_GE(materials->GetPassCount(kNoInstanceID), 1);
}

TEST_F(MeshRendererDraw, RenderersSharingACombinedMeshAreDrawnAsOneStaticBatch)
{
    MakeCamera("Camera", {0, 0, 0, 1});
    Material& material = MakeMaterial(MakeShader(kFlatShader));
    Mesh* combined = &MakeTwoSquaresMesh();
    std::vector<MeshRenderer*> parts;
    for (const std::uint32_t subMesh : {0u, 1u})
    {
        parts.push_back(&MakeMeshObject("Part", *combined, material, {}));
        parts.back()->SetSubsetIndices({subMesh});
    }

    EXPECT_EQ(RenderFrame(), 1);
    SavePng("RendererStaticBatch");
    EXPECT_TRUE(IsNearColor(ReadPixel(ColumnAt(-2.0f), 32), kWhite));
    EXPECT_TRUE(IsNearColor(ReadPixel(ColumnAt(2.0f), 32), kWhite));
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), kBlack));

    // The parts share the combined mesh as their batch and sort by it; each is bounded by its own sub-mesh, and a
    // renderer of both sub-meshes by the box around the two.
    EXPECT_EQ(parts[0]->GetStaticBatchIndex(), combined->GetInstanceID());
    EXPECT_EQ(parts[1]->GetMeshSortKey(), static_cast<int>(combined->GetMeshID()));
    EXPECT_EQ(parts[1]->GetWorldAABB().center, Vector3f(2, 0, 5));
    MeshRenderer& both = MakeMeshObject("Both", *combined, material, {});
    both.SetMaterialCount(2);
    both.SetMaterialAt(material.GetInstanceID(), 1);
    both.SetSubsetIndices({0u, 1u});
    EXPECT_EQ(both.GetWorldAABB().center, Vector3f(0, 0, 5));
    EXPECT_EQ(both.GetWorldAABB().extent, Vector3f(2.5f, 0.5f, 0));

    // Another mesh ends the renderer's part in the batch.
    Mesh& quad = MakeQuadMesh();
    parts[1]->SetSharedMesh(PPtr<Mesh>(&quad));
    EXPECT_TRUE(parts[1]->GetSubsetIndices().empty());
    EXPECT_EQ(parts[1]->GetStaticBatchIndex(), 0);
    EXPECT_EQ(parts[1]->GetMeshSortKey(), static_cast<int>(quad.GetMeshID()));
    EXPECT_EQ(parts[1]->GetWorldAABB().extent, Vector3f(1, 1, 0));
    // New bounds of the mesh reach the renderer.
    quad.SetBounds(AABB(Vector3f::kZero, Vector3f(3, 3, 3)));
    EXPECT_EQ(parts[1]->GetWorldAABB().extent, Vector3f(3, 3, 3));
}

// A part under a scaling root is drawn with its own matrix, so it leaves the batch of the parts that are not scaled.
TEST_F(MeshRendererDraw, AStaticBatchEndsAtAPartOfAnotherTransformType)
{
    MakeCamera("Camera", {0, 0, 0, 1});
    Material& material = MakeMaterial(MakeShader(kFlatShader));
    // Two sub-meshes holding the same square left of the axis.
    Mesh* combined = CreateObject<Mesh>();
    combined->ResetDefaults();
    const std::vector<Vector3f> positions{{-2.5f, -0.5f, 5}, {-2.5f, 0.5f, 5}, {-1.5f, 0.5f, 5}, {-1.5f, -0.5f, 5}};
    combined->SetVertices(positions.data(), positions.size());
    combined->SetSubMeshCount(2);
    const std::vector<std::int32_t> square{0, 1, 2, 0, 2, 3};
    combined->SetIndices(square.data(), square.size(), 0, kPrimitiveTriangles);
    combined->SetIndices(square.data(), square.size(), 1, kPrimitiveTriangles);
    combined->OnLoaded(LoadMode::CreatedFromCode);
    MakeMeshObject("Part", *combined, material, {}).SetSubsetIndices({0u});
    MeshRenderer& scaled = MakeMeshObject("Scaled", *combined, material, {});
    scaled.SetSubsetIndices({1u});
    // Twice the size, moved 4 along x: its square lies from -1 to 1 at depth 10, in the middle of the picture.
    GameObject& root = CreateGameObjectWithTransform("ScaledRoot");
    root.GetTransform()->SetPosition({4, 0, 0});
    root.GetTransform()->SetLocalScale({2, 2, 2});
    scaled.SetStaticBatchRoot(PPtr<Transform>(root.GetTransform()));

    EXPECT_EQ(RenderFrame(), 2);
    EXPECT_TRUE(IsNearColor(ReadPixel(ColumnAt(-2.0f), 32), kWhite));
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), kWhite));
    EXPECT_TRUE(IsNearColor(ReadPixel(ColumnAt(2.0f), 32), kBlack));
}

// The shared VBO takes only what it lacks: channels once uploaded stay, a dynamic mesh's buffer can be written in
// place, and a skinned mesh leaves its vertices to its renderer's own buffer.
TEST_F(MeshRendererDraw, AMeshUploadsOnlyWhatItsSharedVBOLacks)
{
    Mesh& mesh = MakeQuadMesh();
    const std::uint64_t loaded = GetMeshVertexUploadCount();
    ASSERT_NE(mesh.GetSharedVBO(ChannelBit(kChannelNormal)), nullptr);
    EXPECT_EQ(GetMeshVertexUploadCount(), loaded);
    mesh.GetSharedVBO(ChannelBit(kChannelColor));
    EXPECT_EQ(GetMeshVertexUploadCount(), loaded + 1);
    mesh.GetSharedVBO(ChannelBit(kChannelNormal));
    EXPECT_EQ(GetMeshVertexUploadCount(), loaded + 1);
    // A static mesh's buffers are not written in place; its VBO is counted in the statistics.
    VBO* still = mesh.GetSharedVBO(0);
    EXPECT_EQ(still->GetVertexStreamMode(0), kStreamModeNoAccess);
    EXPECT_FALSE(still->AreIndicesDynamic());
    EXPECT_FALSE(still->m_HideFromRuntimeStats);

    // Positions and one set of UVs: asking for nothing asks for positions, which the VBO has; UV1 read from UV0
    // stays in the VBO when the vertices are uploaded again.
    Mesh& bare = *CreateObject<Mesh>();
    bare.ResetDefaults();
    const std::vector<Vector3f> corners{{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}};
    const std::vector<Vector2f> uv{{0, 0}, {0, 1}, {1, 0}};
    bare.SetVertices(corners.data(), corners.size());
    bare.SetUV(0, uv.data(), uv.size());
    const std::vector<std::int32_t> triangle{0, 1, 2};
    bare.SetIndices(triangle.data(), triangle.size(), 0, kPrimitiveTriangles);
    bare.SetInternal(true);
    bare.OnLoaded(LoadMode::CreatedFromCode);
    const std::uint64_t bareLoaded = GetMeshVertexUploadCount();
    auto* bareVBO = dynamic_cast<BufferedVBO*>(bare.GetSharedVBO(0));
    ASSERT_NE(bareVBO, nullptr);
    EXPECT_EQ(GetMeshVertexUploadCount(), bareLoaded);
    EXPECT_TRUE(bareVBO->m_HideFromRuntimeStats);
    bare.GetSharedVBO(ChannelBit(kChannelUV1));
    bare.SetVertices(corners.data(), corners.size());
    bare.GetSharedVBO(0);
    EXPECT_EQ(GetMeshVertexUploadCount(), bareLoaded + 2);
    EXPECT_TRUE(bareVBO->GetBufferedChannels()[kChannelUV1].IsValid());
    EXPECT_EQ(bareVBO->GetBufferedChannels()[kChannelUV1], bareVBO->GetBufferedChannels()[kChannelUV0]);

    // Loaded unreadable, the quad hands its vertices to the device: the VBO lets go of its own copy too.
    Mesh& handedOver = MakeQuadMesh();
    handedOver.SetIsReadable(false);
    handedOver.OnLoaded(LoadMode::FromFile);
    auto* handedVBO = dynamic_cast<BufferedVBO*>(handedOver.GetSharedVBO(0));
    ASSERT_NE(handedVBO, nullptr);
    EXPECT_EQ(handedOver.GetVertexData().GetDataPtr(), nullptr);
    EXPECT_EQ(handedVBO->GetBufferedData(), nullptr);
    EXPECT_TRUE(handedVBO->GetBufferedChannels()[kChannelColor].IsValid());

    Mesh& moving = MakeQuadMesh();
    moving.MarkDynamic();
    const std::vector<Vector3f> positions{{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 0}};
    moving.SetVertices(positions.data(), positions.size());
    const std::vector<std::int32_t> indices{0, 1, 3};
    moving.SetIndices(indices.data(), indices.size(), 0, kPrimitiveTriangles);
    VBO* vbo = moving.GetSharedVBO(0);
    ASSERT_NE(vbo, nullptr);
    EXPECT_EQ(vbo->GetVertexStreamMode(0), kStreamModeDynamic);
    EXPECT_TRUE(vbo->AreIndicesDynamic());

    Mesh* skinned = CreateObject<Mesh>();
    skinned->ResetDefaults();
    skinned->SetVertices(positions.data(), positions.size());
    skinned->SetIndices(indices.data(), indices.size(), 0, kPrimitiveTriangles);
    // Drawn once unskinned, then given a skin and loaded unreadable: a skinned mesh keeps its copies.
    ASSERT_NE(skinned->GetSharedVBO(0), nullptr);
    skinned->SetIsReadable(false);
    const std::vector<BoneInfluence> skin(positions.size(), BoneInfluence{{1, 0, 0, 0}, {0, 0, 0, 0}});
    ASSERT_TRUE(skinned->SetBoneWeights(skin.data(), skin.size()));
    skinned->SetBindposes(&Matrix4x4f::kIdentity, 1);
    const std::uint64_t before = GetMeshVertexUploadCount();
    skinned->OnLoaded(LoadMode::CreatedFromCode);
    EXPECT_EQ(GetMeshVertexUploadCount(), before);
    EXPECT_NE(skinned->GetVertexData().GetDataPtr(), nullptr);
}

TEST_F(MeshRendererDraw, AMeshWithoutIndicesOrSubMeshesDrawsNothing)
{
    MakeCamera("Camera", {0, 0, 0, 1});
    Material& material = MakeMaterial(MakeShader(kFlatShader));
    Mesh& noIndices = MakeQuadMesh();
    noIndices.SetIndices(nullptr, 0, 0, kPrimitiveTriangles);
    noIndices.SetIsReadable(false);
    noIndices.OnLoaded(LoadMode::CreatedFromCode);
    Mesh& noSubMeshes = MakeQuadMesh();
    noSubMeshes.SetSubMeshCount(0);
    MakeMeshObject("NoIndices", noIndices, material, {-1.5f, 0, 5});
    MakeMeshObject("NoSubMeshes", noSubMeshes, material, {1.5f, 0, 5});

    EXPECT_EQ(noIndices.GetSharedVBO(0), nullptr);
    EXPECT_EQ(RenderFrame(), 0);
    EXPECT_TRUE(IsNearColor(ReadPixel(ColumnAt(-1.5f), 32), kBlack));
    EXPECT_TRUE(IsNearColor(ReadPixel(ColumnAt(1.5f), 32), kBlack));
}

TEST_F(MeshRendererDraw, OnlySmallMeshesCanBeBatchedDynamically)
{
    // 300 vertices.
    Mesh& small = MakeQuadMesh(149);
    ASSERT_EQ(small.GetVertexCount(), 300u);
    const std::uint32_t three = 0x1 | 0x2 | 0x8;
    struct Case
    {
        std::uint32_t vertices;
        std::uint32_t channels;
        bool batched;
    };
    for (const Case& test :
         {Case{300, three, true}, Case{300, three | 0x4, false}, Case{301, 0x1, false}, Case{225, three | 0x4, true}})
        EXPECT_EQ(CanDynamicBatchMesh(small, test.channels, test.vertices), test.batched)
            << test.vertices << " " << test.channels;

    // Without its vertex copy or its indices a mesh has nothing to transform on the CPU.
    Mesh& dropped = MakeQuadMesh();
    dropped.SetIsReadable(false);
    dropped.OnLoaded(LoadMode::CreatedFromCode);
    EXPECT_FALSE(CanDynamicBatchMesh(dropped, 0x1, 4));
}

TEST_F(MeshRendererDraw, BatchesEndWhereTheirIndicesWouldPassTheLimit)
{
    MakeCamera("Camera", {0, 0, 0, 1});
    Material& material = MakeMaterial(MakeShader(kFlatShader));
    // The unit square's two triangles, `count` indices of them.
    const auto repeatedSquare = [](std::size_t count) {
        std::vector<std::int32_t> indices;
        for (std::size_t i = 0; indices.size() < count; ++i)
            indices.push_back(std::array{0, 1, 2, 0, 2, 3}[i % 6]);
        return indices;
    };
    const std::vector<Vector3f> square{{-0.5f, -0.5f, 5}, {-0.5f, 0.5f, 5}, {0.5f, 0.5f, 5}, {0.5f, -0.5f, 5}};

    // A static batch: two parts of one combined mesh, together at the limit of 49152 indices and one past it.
    Mesh* combined = CreateObject<Mesh>();
    combined->ResetDefaults();
    combined->SetVertices(square.data(), square.size());
    combined->SetSubMeshCount(2);
    const std::vector<std::int32_t> half = repeatedSquare(24576);
    combined->SetIndices(half.data(), half.size(), 0, kPrimitiveTriangles);
    combined->SetIndices(half.data(), half.size(), 1, kPrimitiveTriangles);
    combined->OnLoaded(LoadMode::CreatedFromCode);
    std::vector<MeshRenderer*> parts;
    for (const std::uint32_t subMesh : {0u, 1u})
    {
        parts.push_back(&MakeMeshObject("Part", *combined, material, {}));
        parts.back()->SetSubsetIndices({subMesh});
    }
    EXPECT_EQ(RenderFrame(), 1);
    const std::vector<std::int32_t> more = repeatedSquare(24579);
    combined->SetIndices(more.data(), more.size(), 1, kPrimitiveTriangles);
    EXPECT_EQ(RenderFrame(), 2);
    for (MeshRenderer* part : parts)
        DestroyObjectImmediate(part->GetGameObject());

    // A dynamic batch of two small meshes: 31998 indices go together, 32001 do not.
    std::vector<Mesh*> meshes;
    for (const std::size_t count : {16002u, 15996u})
    {
        Mesh& mesh = MakeQuadMesh();
        const std::vector<std::int32_t> indices = repeatedSquare(count);
        mesh.SetIndices(indices.data(), indices.size(), 0, kPrimitiveTriangles);
        MakeMeshObject("Small", mesh, material, {0, 0, 5}, {0.5f, 0.5f, 0.5f});
        meshes.push_back(&mesh);
    }
    EXPECT_EQ(RenderFrame(), 1);
    const std::vector<std::int32_t> over = repeatedSquare(15999);
    meshes[1]->SetIndices(over.data(), over.size(), 0, kPrimitiveTriangles);
    EXPECT_EQ(RenderFrame(), 2);
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), kWhite));
}
