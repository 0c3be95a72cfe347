#include "Graphics/Device/GfxDevice.h"
#include "Particles/ParticleClasses.h"
#include "Particles/ParticleQuads.h"
#include "Particles/ParticleRenderScratch.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemRenderer.h"
#include "Physics/GameObjectLocalBounds.h"
#include "Tests/Graphics/Renderers/RendererDrawTest.h"

#include "Graphics/Meshes/Mesh.h"
#include "Tests/Objects/Transfer/StoredForm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <numbers>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
constexpr const char* kVertexColorShader = R"(
Shader "Test/ParticleColor" {
    SubShader {
        Pass {
            Cull Off
            ZWrite Off
            BindChannels { Bind "Vertex", vertex Bind "Color", color }
            SetTexture [_Dummy] { combine primary }
        }
    }
})";

const ColorRGBA kRed{255, 0, 0, 255};
const ColorRGBA kGreen{0, 255, 0, 255};

class ParticleDrawTest : public RendererDrawTest
{
protected:
    void RegisterTestClasses() override
    {
        RendererDrawTest::RegisterTestClasses();
        RegisterParticleClasses();
    }

    // A particle system at `position` with its renderer, drawing vertex colours.
    ParticleSystemRenderer& MakeParticleObject(const Vector3f& position)
    {
        GameObject& gameObject = CreateGameObjectWithTransform("Particles");
        gameObject.GetTransform()->SetPosition(position);
        m_System = static_cast<ParticleSystem*>(AddComponent(gameObject, ClassID::ParticleSystem));
        // A new system brings its renderer.
        auto& renderer = *gameObject.QueryComponent<ParticleSystemRenderer>();
        Material& material = MakeMaterial(MakeShader(kVertexColorShader));
        renderer.SetMaterialCount(1);
        renderer.SetMaterialAt(material.GetInstanceID(), 0);
        renderer.SetLocalBounds({Vector3f::kZero, Vector3f(50.0f, 50.0f, 50.0f)});
        return renderer;
    }

    void AddParticle(const Vector3f& place, float size, ColorRGBA color, float angle = 0.0f)
    {
        ParticleBuffer& particles = m_System->GetParticles();
        const std::size_t index = particles.GetCount();
        particles.Resize(index + 1);
        particles.place[index] = place;
        particles.motion[index] = Vector3f::kZero;
        particles.extraMotion[index] = Vector3f::kZero;
        particles.angle[index] = angle;
        particles.baseSize[index] = size;
        particles.baseColor[index] = color;
        particles.seed[index] = 0;
        particles.remainingLife[index] = 1.0f;
        particles.totalLife[index] = 1.0f;
    }

    static bool IsColor(std::array<std::uint8_t, 4> pixel, ColorRGBA color)
    {
        return pixel[0] == color.r && pixel[1] == color.g && pixel[2] == color.b;
    }

    ParticleSystem* m_System = nullptr;
};

TEST_F(ParticleDrawTest, FacingQuadsDrawWhereTheirParticlesAre)
{
    MakeCamera("Camera", {0, 0, 0, 1}, {0, 0, -10});
    MakeParticleObject(Vector3f::kZero);
    AddParticle({-2.0f, 0.0f, 0.0f}, 2.0f, kRed);
    AddParticle({2.0f, 0.0f, 0.0f}, 2.0f, kGreen, std::numbers::pi_v<float> / 4.0f);
    EXPECT_EQ(RenderFrame(), 1);
    SavePng("particles-facing");

    // The view is about 11.5 units wide at the particles' depth: 2 units are 11 pixels.
    EXPECT_TRUE(IsColor(ReadPixel(21, 32), kRed));
    EXPECT_TRUE(IsColor(ReadPixel(43, 32), kGreen));
    EXPECT_TRUE(IsColor(ReadPixel(32, 32), {0, 0, 0, 255}));
    // The red square's corner is filled; the green one is turned by 45 degrees and leaves its corner empty.
    EXPECT_TRUE(IsColor(ReadPixel(21 - 4, 32 + 4), kRed));
    EXPECT_TRUE(IsColor(ReadPixel(43 + 4, 32 + 4), {0, 0, 0, 255}));
}

TEST_F(ParticleDrawTest, ParticlesMoveWithTheirTransformUnlessSimulatedInWorldSpace)
{
    MakeCamera("Camera", {0, 0, 0, 1}, {0, 0, -10});
    MakeParticleObject({0.0f, 2.0f, 0.0f});
    AddParticle(Vector3f::kZero, 2.0f, kRed);
    RenderFrame();
    EXPECT_TRUE(IsColor(ReadPixel(32, 43), kRed));
    EXPECT_TRUE(IsColor(ReadPixel(32, 32), {0, 0, 0, 255}));

    // The transform's scale does not spread the particles: one unit to the right is one unit, not two.
    Transform& transform = *m_System->GetGameObject()->GetTransform();
    transform.SetLocalScale({2.0f, 2.0f, 2.0f});
    m_System->GetParticles().place[0] = Vector3f(1.0f, 0.0f, 0.0f);
    RenderFrame();
    EXPECT_TRUE(IsColor(ReadPixel(38, 43), kRed));
    EXPECT_TRUE(IsColor(ReadPixel(48, 43), {0, 0, 0, 255}));

    // Simulated in world space, the particle stays where it is when the object moves.
    m_System->GetMainSettings().moveWithTransform = false;
    RenderFrame();
    EXPECT_TRUE(IsColor(ReadPixel(38, 32), kRed));
    EXPECT_TRUE(IsColor(ReadPixel(38, 43), {0, 0, 0, 255}));
}

TEST_F(ParticleDrawTest, ARendererAddedBeforeItsSystemDrawsOnceTheSystemHasStepped)
{
    MakeCamera("Camera", {0, 0, 0, 1}, {0, 0, -10});
    GameObject& gameObject = CreateGameObjectWithTransform("Late");
    auto& renderer = *static_cast<ParticleSystemRenderer*>(AddComponent(gameObject, ClassID::ParticleSystemRenderer));
    renderer.SetMaterialCount(1);
    renderer.SetMaterialAt(MakeMaterial(MakeShader(kVertexColorShader)).GetInstanceID(), 0);
    EXPECT_EQ(RenderFrame(), 0);
    m_System = static_cast<ParticleSystem*>(AddComponent(gameObject, ClassID::ParticleSystem));
    m_System->GetRunState().isRunning = false;
    AddParticle(Vector3f::kZero, 2.0f, kRed);
    m_System->StepNow(0.02f, true, false);
    EXPECT_EQ(RenderFrame(), 1);
    EXPECT_TRUE(IsColor(ReadPixel(32, 32), kRed));
}

TEST_F(ParticleDrawTest, BackToFrontSortsALoneSystemInItsOwnSpaceAndTheFarthestIsDrawnFirst)
{
    MakeCamera("Camera", {0, 0, 0, 1}, {0, 0, -10});
    // Turned round: its local z = 1 is world z = -1, the farthest from the camera.
    ParticleSystemRenderer& renderer = MakeParticleObject(Vector3f::kZero);
    renderer.GetGameObject()->GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f::kYAxis, kPi));
    renderer.GetDrawSettings().sortMode = kParticleBackToFront;
    for (const float z : {2.0f, 3.0f, 1.0f})
        AddParticle({0.0f, 0.0f, z}, 1.0f, kRed);
    RenderFrame();
    // The live particles keep the order they were drawn in.
    const ParticleBuffer& particles = m_System->GetParticles();
    EXPECT_EQ(particles.place[0].z, 1.0f);
    EXPECT_EQ(particles.place[1].z, 2.0f);
    EXPECT_EQ(particles.place[2].z, 3.0f);
}

TEST_F(ParticleDrawTest, BackToFrontSortsAChildSystemsParticlesAmongTheParentsWithTheirColours)
{
    MakeCamera("Camera", {0, 0, 0, 1}, {0, 0, -10});
    ParticleSystemRenderer& renderer = MakeParticleObject(Vector3f::kZero);
    renderer.GetDrawSettings().sortMode = kParticleBackToFront;
    ParticleSystem& parent = *m_System;
    // A child system drawn by the parent's renderer.
    GameObject& child = CreateGameObjectWithTransform("Child");
    child.GetTransform()->SetParent(renderer.GetGameObject()->GetTransform());
    m_System = static_cast<ParticleSystem*>(AddComponent(child, ClassID::ParticleSystem));
    DestroyObjectImmediate(child.QueryComponent<ParticleSystemRenderer>());
    // The parent's particle is near, the child's far: the near one is drawn last and covers the middle.
    AddParticle({0.0f, 0.0f, 5.0f}, 2.0f, kRed);
    m_System = &parent;
    AddParticle({0.0f, 0.0f, -5.0f}, 2.0f, kGreen);
    EXPECT_EQ(RenderFrame(), 1);
    EXPECT_TRUE(IsColor(ReadPixel(32, 32), kGreen));
}

TEST_F(ParticleDrawTest, MeshParticlesArePlacedSizedTurnedAndTintedEachByItsOwnParticle)
{
    MakeCamera("Camera", {0, 0, 0, 1}, {0, 0, -10});
    ParticleSystemRenderer& renderer = MakeParticleObject(Vector3f::kZero);
    renderer.GetDrawSettings().renderMode = kParticleMeshInstances;
    // A square of side 2 without colours of its own.
    renderer.SetMesh(0, PPtr<Mesh>(&MakeQuadMesh()));
    renderer.OnLoaded(LoadMode::CreatedFromCode);
    const ColorRGBA tint{200, 100, 50, 255};
    AddParticle({-2.0f, 0.0f, 0.0f}, 1.0f, tint);
    AddParticle({2.0f, 0.0f, 0.0f}, 0.5f, kGreen);
    // Turned a quarter about an axis of no length, which stands for up: seen edge on.
    AddParticle({0.0f, 2.0f, 0.0f}, 1.0f, kRed, kPi / 2.0f);
    m_System->EnableAxisOfRotation();
    m_System->GetParticles().spinAxis[2] = Vector3f::kZero;
    EXPECT_EQ(RenderFrame(), 1);
    SavePng("particles-meshes");
    EXPECT_TRUE(IsColor(ReadPixel(21, 32), tint));
    EXPECT_TRUE(IsColor(ReadPixel(21 + 4, 32 + 4), tint));
    // Half the size: a square of side 1.
    EXPECT_TRUE(IsColor(ReadPixel(43, 32), kGreen));
    EXPECT_TRUE(IsColor(ReadPixel(43 + 4, 32), {0, 0, 0, 255}));
    EXPECT_TRUE(IsColor(ReadPixel(32 + 3, 43), {0, 0, 0, 255}));
}

TEST_F(ParticleDrawTest, MeshParticlesGoInChunksOfAtMost65536VerticesAnd32000Indices)
{
    MakeCamera("Camera", {0, 0, 0, 1}, {0, 0, -10});
    // One triangle over nine vertices, six of them unused: the vertices fill a chunk first.
    Mesh& sparse = *CreateObject<Mesh>();
    sparse.ResetDefaults();
    const std::vector<Vector3f> positions(9, Vector3f::kZero);
    sparse.SetVertices(positions.data(), positions.size());
    const std::int32_t triangle[] = {0, 1, 2};
    sparse.SetIndices(triangle, 3, 0, kPrimitiveTriangles);
    sparse.OnLoaded(LoadMode::CreatedFromCode);
    struct Case
    {
        Mesh* mesh;
        // The most particles that one chunk takes.
        int fit;
    };
    // The square has 4 vertices and 6 indices: 32000 / 6 particles. The sparse mesh 65536 / 9.
    for (const Case& test : {Case{&MakeQuadMesh(), 5333}, Case{&sparse, 7281}})
    {
        ParticleSystemRenderer& renderer = MakeParticleObject(Vector3f::kZero);
        renderer.GetDrawSettings().renderMode = kParticleMeshInstances;
        renderer.SetMesh(0, PPtr<Mesh>(test.mesh));
        renderer.OnLoaded(LoadMode::CreatedFromCode);
        for (int i = 0; i < test.fit; ++i)
            AddParticle({-2.0f, 0.0f, 0.0f}, 0.5f, kRed);
        EXPECT_EQ(RenderFrame(), 1) << test.fit;
        // Drawn as meshes, the particles keep axes to turn about from now on.
        EXPECT_TRUE(m_System->GetParticles().HasSpinAxis());
        AddParticle({-2.0f, 0.0f, 0.0f}, 0.5f, kRed);
        EXPECT_EQ(RenderFrame(), 2) << test.fit;
        DestroyObjectImmediate(renderer.GetGameObject());
    }
}

TEST_F(ParticleDrawTest, AnObjectsLocalBoundsAreItsRenderersBoxInTheObjectsOwnScaledSpace)
{
    // Moved, turned and scaled by 2; the particles' box is turned and moved with the object but not scaled.
    ParticleSystemRenderer& renderer = MakeParticleObject(Vector3f(10.0f, 0.0f, 0.0f));
    Transform& transform = *renderer.GetGameObject()->GetTransform();
    transform.SetRotation(AxisAngleToQuaternion(Vector3f::kYAxis, kPi / 2.0f));
    transform.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    renderer.SetLocalBounds({Vector3f(0.0f, 0.0f, 5.0f), Vector3f(1.0f, 2.0f, 3.0f)});
    AABB box;
    ASSERT_TRUE(GetGameObjectLocalBounds(*renderer.GetGameObject(), box));
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(box.center[axis], Vector3f(0.0f, 0.0f, 2.5f)[axis], 1e-5f) << axis;
        EXPECT_NEAR(box.extent[axis], Vector3f(0.5f, 1.0f, 1.5f)[axis], 1e-5f) << axis;
    }
    // Switched off, or on an inactive object, the renderer counts for nothing, and there is no mesh to fall back on.
    renderer.SetRendererEnabled(false);
    EXPECT_FALSE(GetGameObjectLocalBounds(*renderer.GetGameObject(), box));
    EXPECT_EQ(box.extent, Vector3f::kZero);
    renderer.SetRendererEnabled(true);
    renderer.GetGameObject()->Deactivate();
    EXPECT_FALSE(GetGameObjectLocalBounds(*renderer.GetGameObject(), box));
}

TEST_F(ParticleDrawTest, TheLargestQuadIsAShareOfTheViewWidth)
{
    // Perspective or orthographic, near or far: a quarter of 64 pixels across, 16, from 24 to 40. A view of half the
    // width, from 16 to 48, gives the same square at half of it: the share is of the view's width, not its height.
    const struct
    {
        bool orthographic;
        float depth;
        bool narrow;
    } cases[] = {
        {false, 0.0f, false}, {true, 0.0f, false}, {true, 20.0f, false}, {false, 0.0f, true}, {true, 0.0f, true}};
    for (const auto& [orthographic, depth, narrow] : cases)
    {
        SCOPED_TRACE(testing::Message() << (orthographic ? "orthographic" : "perspective") << " at " << depth
                                        << (narrow ? ", narrow" : ""));
        Camera& camera = MakeCamera("Camera", {0, 0, 0, 1}, {0, 0, -10});
        camera.SetOrthographic(orthographic);
        camera.SetOrthographicSize(8.0f);
        if (narrow)
            camera.SetNormalizedViewportRect({0.25f, 0.0f, 0.5f, 1.0f});
        ParticleSystemRenderer& renderer = MakeParticleObject(Vector3f(0.0f, 0.0f, depth));
        renderer.GetDrawSettings().maxParticleSize = narrow ? 0.5f : 0.25f;
        AddParticle(Vector3f::kZero, 100.0f, kRed);
        RenderFrame();
        SavePng("particles-limited");
        EXPECT_TRUE(IsColor(ReadPixel(25, 32), kRed));
        EXPECT_TRUE(IsColor(ReadPixel(38, 32), kRed));
        EXPECT_TRUE(IsColor(ReadPixel(22, 32), {0, 0, 0, 255}));
        EXPECT_TRUE(IsColor(ReadPixel(42, 32), {0, 0, 0, 255}));
        DestroyObjectImmediate(renderer.GetGameObject());
        DestroyObjectImmediate(camera.GetGameObject());
    }
}

TEST_F(ParticleDrawTest, ManyParticlesGoInChunksAndNoneDrawNothing)
{
    MakeCamera("Camera", {0, 0, 0, 1}, {0, 0, -10});
    MakeParticleObject(Vector3f::kZero);
    EXPECT_EQ(RenderFrame(), 0);
    // 5333 fill one chunk; one more takes a second; 12000 take 5333, 5333 and 1334.
    for (const auto& [count, chunks] : {std::pair{5333, 1}, {5334, 2}, {12000, 3}})
    {
        while (std::cmp_less(m_System->GetParticleCount(), count))
            AddParticle({0.0f, 0.0f, 0.0f}, 0.5f, kGreen);
        EXPECT_EQ(RenderFrame(), chunks) << count;
    }
    EXPECT_TRUE(IsColor(ReadPixel(32, 32), kGreen));
}

// A stretched particle at rest trails back along the camera's motion as the camera sees it: the camera looks back at
// the origin from z = 10 and goes to world +x, which is its left, so in its view the trail runs to the left.
TEST_F(ParticleDrawTest, AStretchedParticleTrailsAgainstTheCamerasMotionAsTheCameraSeesIt)
{
    Camera& camera = MakeCamera("Camera", {0, 0, 0, 1}, {0, 0, 10});
    Transform& transform = *camera.GetGameObject()->GetTransform();
    transform.SetRotation(AxisAngleToQuaternion(Vector3f::kYAxis, kPi));
    camera.UpdateVelocity(0.5f);
    transform.SetPosition({1.0f, 0.0f, 10.0f});
    camera.UpdateVelocity(0.5f);
    ParticleDrawSettings settings;
    settings.renderMode = kParticleVelocityStretched;
    settings.cameraVelocityScale = 1.0f;
    settings.velocityScale = 1.0f;
    settings.lengthScale = 0.0f;
    const Matrix4x4f view = camera.GetWorldToCameraMatrix();
    ParticleDrawContext context = MakeParticleDrawContext(view, Matrix4x4f::kIdentity, settings, &camera);
    SetSheet(context, 1, 1, false);
    MakeParticleObject(Vector3f::kZero);
    AddParticle({1.0f, 0.0f, 0.0f}, 1.0f, kRed);
    ParticleRenderScratch scratch;
    scratch.Allocate(1);
    scratch.sizes[0] = 1.0f;
    std::array<ParticleQuadVertex, 4> quad{};
    WriteParticleQuads(quad, context, settings, m_System->GetParticles(), scratch, 0, 1);
    const Vector3f head = view.MultiplyPoint3({1.0f, 0.0f, 0.0f});
    const Vector3f tail = head - Vector3f(2.0f, 0.0f, 0.0f);
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(quad[0].position[axis], head[axis] + (axis == 1 ? -0.5f : 0.0f), 1e-5f) << axis;
        EXPECT_NEAR(quad[1].position[axis], tail[axis] + (axis == 1 ? -0.5f : 0.0f), 1e-5f) << axis;
    }
}

// A child system that moves with its own turned transform is drawn by its parent's renderer with its motion turned
// into the world as well: a quarter turn about z makes local +x world +y, so both trails run down the screen.
TEST_F(ParticleDrawTest, AChildSystemsMotionIsTurnedIntoTheWorldWithItsParticles)
{
    MakeCamera("Camera", {0, 0, 0, 1}, {0, 0, -10});
    ParticleSystemRenderer& renderer = MakeParticleObject(Vector3f::kZero);
    ParticleDrawSettings& settings = renderer.GetDrawSettings();
    settings.renderMode = kParticleVelocityStretched;
    settings.velocityScale = 1.0f;
    settings.lengthScale = 0.0f;
    GameObject& child = CreateGameObjectWithTransform("Child");
    child.GetTransform()->SetParent(renderer.GetGameObject()->GetTransform());
    child.GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f::kZAxis, kPi / 2.0f));
    m_System = static_cast<ParticleSystem*>(AddComponent(child, ClassID::ParticleSystem));
    DestroyObjectImmediate(child.QueryComponent<ParticleSystemRenderer>());
    // At the world origin, moving; and at world (3, 0), pushed.
    AddParticle(Vector3f::kZero, 1.0f, kRed);
    m_System->GetParticles().motion[0] = Vector3f(2.0f, 0.0f, 0.0f);
    AddParticle({0.0f, -3.0f, 0.0f}, 1.0f, kGreen);
    m_System->GetParticles().extraMotion[1] = Vector3f(2.0f, 0.0f, 0.0f);
    EXPECT_EQ(RenderFrame(), 1);
    SavePng("particles-child-trails");
    EXPECT_TRUE(IsColor(ReadPixel(32, 26), kRed));
    EXPECT_TRUE(IsColor(ReadPixel(26, 32), {0, 0, 0, 255}));
    EXPECT_TRUE(IsColor(ReadPixel(48, 26), kGreen));
    EXPECT_TRUE(IsColor(ReadPixel(43, 32), {0, 0, 0, 255}));
}

TEST_F(ParticleDrawTest, StoredSettingsOutOfRangeAreCorrected)
{
    MakeCamera("Camera", {0, 0, 0, 1}, {0, 0, -10});
    ParticleSystemRenderer& renderer = MakeParticleObject(Vector3f::kZero);
    for (const auto& [size, normal, expectedSize, expectedNormal] :
         {std::tuple{-1.0f, 1.5f, 0.0f, 1.0f}, {0.3f, -0.2f, 0.3f, 0.0f}, {std::nanf(""), std::nanf(""), 0.0f, 0.0f}})
    {
        renderer.GetDrawSettings().maxParticleSize = size;
        renderer.GetDrawSettings().normalDirection = normal;
        renderer.CheckConsistency();
        EXPECT_EQ(renderer.GetDrawSettings().maxParticleSize, expectedSize);
        EXPECT_EQ(renderer.GetDrawSettings().normalDirection, expectedNormal);
    }
    renderer.GetDrawSettings().sortingFudge = 3.0f;
    EXPECT_EQ(static_cast<BaseRenderer&>(renderer).GetSortingFudge(), 3.0f);
}

TEST_F(ParticleDrawTest, TheStoredSettingsFollowTheRenderersInOrder)
{
    ParticleSystemRenderer& renderer = MakeParticleObject(Vector3f::kZero);
    TypeTree tree;
    TypeTreeTransfer describe(tree, kNoTransferFlags, &renderer, sizeof(renderer));
    renderer.TransferTypeTree(describe);
    EXPECT_EQ(std::string(tree.GetType()), "ParticleSystemRenderer");
    EXPECT_EQ(std::string(tree.GetName()), "Base");
    // The renderer's own fields, after those of every renderer.
    std::string fields;
    for (const TypeTree& field : tree.m_Children)
        fields += std::string(field.GetType()) + " " + std::string(field.GetName()) + ", ";
    EXPECT_THAT(fields, testing::EndsWith("PPtr<Transform> m_LightProbeAnchor, int m_RenderMode, "
                                          "float m_MaxParticleSize, float m_CameraVelocityScale, "
                                          "float m_VelocityScale, float m_LengthScale, float m_SortingFudge, "
                                          "float m_NormalDirection, int m_SortMode, PPtr<Mesh> m_Mesh, "
                                          "PPtr<Mesh> m_Mesh1, PPtr<Mesh> m_Mesh2, PPtr<Mesh> m_Mesh3, "));
}

TEST_F(ParticleDrawTest, OnlyMeshesOfOneSubMeshAreKeptFromTheFirstSlotOnAndStripsBecomeLists)
{
    ParticleSystemRenderer& renderer = MakeParticleObject(Vector3f::kZero);
    Mesh& single = MakeQuadMesh();
    Mesh& twoParts = MakeQuadMesh(2);
    twoParts.SetSubMeshCount(2);
    const std::int32_t second[] = {0, 1, 3};
    twoParts.SetIndices(second, 3, 1, kPrimitiveTriangles);
    Mesh& strip = MakeQuadMesh(2);
    // Two triangles and two degenerate ones between them.
    const std::int32_t stripIndices[] = {0, 1, 2, 2, 3, 4};
    strip.SetIndices(stripIndices, 6, 0, kPrimitiveTriangleStripDeprecated);
    renderer.SetMesh(0, PPtr<Mesh>());
    renderer.SetMesh(1, PPtr<Mesh>(&single));
    renderer.SetMesh(2, PPtr<Mesh>(&twoParts));
    renderer.SetMesh(3, PPtr<Mesh>(&strip));
    renderer.OnLoaded(LoadMode::CreatedFromCode);

    EXPECT_EQ(renderer.GetCachedMesh(0), &single);
    EXPECT_EQ(renderer.GetCachedIndices(0).size(), 6u);
    EXPECT_EQ(renderer.GetCachedMesh(1), &strip);
    const std::span<const std::uint16_t> list = renderer.GetCachedIndices(1);
    ASSERT_EQ(list.size(), 6u);
    for (std::size_t triangle = 0; triangle < 2; ++triangle)
    {
        const std::uint16_t* corner = &list[3 * triangle];
        EXPECT_TRUE(corner[0] != corner[1] && corner[1] != corner[2] && corner[0] != corner[2]) << triangle;
    }
    EXPECT_EQ(renderer.GetCachedMesh(2), nullptr);
    EXPECT_EQ(renderer.GetCachedMesh(3), nullptr);

    // Loaded again without the first mesh, the cache keeps none of what it held; a mesh of lines gives no triangles.
    Mesh& lines = MakeQuadMesh();
    const std::int32_t lineIndices[] = {0, 1, 1, 3};
    lines.SetIndices(lineIndices, 4, 0, kPrimitiveLines);
    renderer.SetMesh(1, PPtr<Mesh>(&lines));
    renderer.SetMesh(3, PPtr<Mesh>());
    renderer.OnLoaded(LoadMode::CreatedFromCode);
    EXPECT_EQ(renderer.GetCachedMesh(0), &lines);
    EXPECT_TRUE(renderer.GetCachedIndices(0).empty());
    EXPECT_EQ(renderer.GetCachedMesh(1), nullptr);
}

// A new renderer stays out of the scene until a system is found beside it; its settings start at their defaults,
// and resetting it brings them back, with no meshes and no bounds.
TEST_F(ParticleDrawTest, ARendererStartsOutOfTheSceneAndResetsToItsDefaults)
{
    GameObject& gameObject = CreateGameObjectWithTransform("Alone");
    auto& renderer = *static_cast<ParticleSystemRenderer*>(AddComponent(gameObject, ClassID::ParticleSystemRenderer));
    EXPECT_FALSE(renderer.GetVisibleSwitch());

    ParticleDrawSettings& settings = renderer.GetDrawSettings();
    settings = {.renderMode = 4,
                .maxParticleSize = 3.0f,
                .cameraVelocityScale = 1.0f,
                .velocityScale = 1.0f,
                .lengthScale = 7.0f,
                .sortingFudge = 5.0f,
                .normalDirection = 0.5f,
                .sortMode = 2};
    Mesh& mesh = MakeQuadMesh();
    renderer.SetMesh(0, PPtr<Mesh>(&mesh));
    renderer.SetLocalBounds({Vector3f(1.0f, 2.0f, 3.0f), Vector3f(4.0f, 5.0f, 6.0f)});
    renderer.ResetDefaults();
    renderer.OnLoaded(LoadMode::CreatedFromCode);
    EXPECT_EQ(std::tuple(settings.renderMode, settings.maxParticleSize, settings.cameraVelocityScale,
                         settings.velocityScale, settings.lengthScale, settings.sortingFudge, settings.normalDirection,
                         settings.sortMode),
              std::tuple(0, 0.5f, 0.0f, 0.0f, 2.0f, 0.0f, 1.0f, 0));
    EXPECT_EQ(renderer.GetCachedMesh(0), nullptr);
    EXPECT_EQ(renderer.GetLocalBounds().center, Vector3f::kZero);
    EXPECT_EQ(renderer.GetLocalBounds().extent, Vector3f::kZero);
}

TEST_F(ParticleDrawTest, TheWorldBoxIsTheParticlesBoxTurnedAndMovedWithTheRenderer)
{
    ParticleSystemRenderer& renderer = MakeParticleObject(Vector3f(0.0f, 1.0f, 0.0f));
    renderer.GetGameObject()->GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f::kYAxis, kPi / 2.0f));
    renderer.SetLocalBounds({Vector3f(0.0f, 0.0f, 5.0f), Vector3f(1.0f, 2.0f, 3.0f)});
    const AABB& world = renderer.GetWorldAABB();
    EXPECT_NEAR(world.center.x, 5.0f, 1e-4f);
    EXPECT_NEAR(world.center.y, 1.0f, 1e-4f);
    EXPECT_NEAR(world.center.z, 0.0f, 1e-4f);
    EXPECT_NEAR(world.extent.x, 3.0f, 1e-4f);
    EXPECT_NEAR(world.extent.z, 1.0f, 1e-4f);
}
} // namespace
