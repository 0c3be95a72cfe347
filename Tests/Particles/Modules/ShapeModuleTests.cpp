// Where new particles start and which way they leave.
#include "Graphics/GraphicsClasses.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Particles/Modules/ShapeModule.h"
#include "Particles/ParticleClasses.h"
#include "Particles/ParticleMainSettings.h"
#include "Particles/ParticleRunState.h"
#include "Particles/ParticleSystem.h"
#include "Tests/Particles/Modules/ModuleTestParticles.h"
#include "Tests/Support/ObjectTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kCount = 200;

class ShapeModuleTest : public ObjectTest
{
protected:
    void RegisterTestClasses() override
    {
        RegisterGraphicsClasses();
        RegisterParticleClasses();
    }

    // `count` new particles at the origin heading +z at speed 1, placed by `shape`.
    ParticleBuffer Place(ShapeModule& shape, int count = kCount, std::uint32_t seed = 77)
    {
        m_Settings.randomSeed = seed;
        shape.Reseed(m_Settings);
        ParticleBuffer particles;
        particles.EnableSpinAxis();
        for (int i = 0; i < count; ++i)
            AddTestParticle(particles, {.motion = {0, 0, 1}});
        shape.PlaceParticles(m_Settings, m_State, particles, Matrix4x4f::kIdentity, 0);
        return particles;
    }

    ParticleMainSettings m_Settings;
    ParticleRunState m_State;
};

TEST_F(ShapeModuleTest, StoredSettingsAreClamped)
{
    ShapeModule shape;
    shape.radius = 0.0f;
    shape.angle = 120.0f;
    shape.type = 12;
    shape.placementMode = -1;
    shape.boxX = -1.0f;
    shape.length = std::nanf("");
    shape.Validate();
    EXPECT_EQ(shape.radius, 0.01f);
    EXPECT_EQ(shape.angle, 90.0f);
    EXPECT_EQ(shape.type, 9);
    EXPECT_EQ(shape.placementMode, 0);
    EXPECT_EQ(shape.boxX, 0.0f);
    EXPECT_EQ(shape.length, 0.0f);
    shape.angle = std::nanf("");
    shape.Validate();
    EXPECT_EQ(shape.angle, 0.0f);
}

TEST_F(ShapeModuleTest, SpherePointsComeFromTheModulesDrawsInOrder)
{
    // Worked out by a separate model of the generator and the shell's formula, for seed 77 and radius 2.
    ShapeModule shape;
    shape.type = ShapeModule::kSphereShell;
    shape.radius = 2.0f;
    const ParticleBuffer particles = Place(shape, 3);
    const Vector3f expected[] = {{-1.9061539f, 0.5716402f, -0.1995113f},
                                 {1.3332570f, -1.3064373f, 0.7180861f},
                                 {-0.3736030f, -1.6847489f, -1.0109611f}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(particles.place[i].x, expected[i].x, 2e-6f);
        EXPECT_NEAR(particles.place[i].y, expected[i].y, 2e-6f);
        EXPECT_NEAR(particles.place[i].z, expected[i].z, 2e-6f);
    }
}

TEST_F(ShapeModuleTest, EachShapeKeepsItsParticlesInsideAndTheirSpeed)
{
    ShapeModule shape;
    shape.radius = 2.0f;
    for (const std::int32_t type :
         {ShapeModule::kSphere, ShapeModule::kSphereShell, ShapeModule::kHemisphere, ShapeModule::kHemisphereShell})
    {
        shape.type = type;
        const ParticleBuffer particles = Place(shape);
        int outerHalf = 0;
        for (int i = 0; i < kCount; ++i)
        {
            const float distance = Magnitude(particles.place[i]);
            outerHalf += distance > 1.0f ? 1 : 0;
            EXPECT_LE(distance, 2.0f + 1e-5f);
            if (type == ShapeModule::kSphereShell || type == ShapeModule::kHemisphereShell)
            {
                EXPECT_NEAR(distance, 2.0f, 1e-5f);
            }
            if (type >= ShapeModule::kHemisphere)
            {
                EXPECT_GE(particles.place[i].z, 0.0f);
            }
            // Outward through the point, at the speed the particle had.
            EXPECT_NEAR(Dot(particles.motion[i], particles.place[i]), distance, 1e-4f);
            EXPECT_NEAR(Magnitude(particles.motion[i]), 1.0f, 1e-5f);
            // They spin about the axis square to their direction and to z.
            const Vector3f& d = particles.motion[i];
            if (d.x * d.x + d.y * d.y > 0.01f)
            {
                EXPECT_NEAR(Dot(particles.spinAxis[i], d), 0.0f, 1e-5f);
                EXPECT_EQ(particles.spinAxis[i].z, 0.0f);
                // z x d, not d x z.
                EXPECT_GT(particles.spinAxis[i].y * d.x - particles.spinAxis[i].x * d.y, 0.0f);
            }
        }
        // The volumes are filled evenly: seven eighths of their room lies beyond half the radius.
        if (type == ShapeModule::kSphere || type == ShapeModule::kHemisphere)
        {
            EXPECT_NEAR(outerHalf, kCount * 7 / 8, kCount / 16) << type;
        }
    }

    shape.type = ShapeModule::kBox;
    shape.boxZ = 0.0f;
    ParticleBuffer particles = Place(shape);
    for (int i = 0; i < kCount; ++i)
    {
        EXPECT_EQ(particles.place[i].z, 0.0f);
        EXPECT_LE(std::fabs(particles.place[i].x), 0.5f);
        EXPECT_EQ(particles.motion[i], Vector3f(0, 0, 1));
    }
    // The shape's offset is added to where the particle already was, and it keeps its speed in the new direction.
    ParticleBuffer fast;
    AddTestParticle(fast, {.place = {5, 0, 0}, .motion = {3, 0, 0}});
    shape.PlaceParticles(m_Settings, m_State, fast, Matrix4x4f::kIdentity, 0);
    EXPECT_LE(std::fabs(fast.place[0].x - 5.0f), 0.5f);
    EXPECT_EQ(fast.motion[0], Vector3f(0, 0, 3));
    shape.randomDirection = true;
    particles = Place(shape);
    EXPECT_NE(particles.motion[0], Vector3f(0, 0, 1));
    EXPECT_NEAR(Magnitude(particles.motion[0]), 1.0f, 1e-5f);
    // The emitter's scale stretches the shape.
    m_State.emitterScale = Vector3f(3.0f, 1.0f, 1.0f);
    particles = Place(shape);
    float widest = 0.0f;
    for (int i = 0; i < kCount; ++i)
        widest = std::max(widest, std::fabs(particles.place[i].x));
    EXPECT_GT(widest, 1.0f);
    EXPECT_LE(widest, 1.5f);
}

TEST_F(ShapeModuleTest, ConesSendParticlesWithinTheirAngle)
{
    ShapeModule shape;
    shape.type = ShapeModule::kCone;
    shape.angle = 0.0f;
    ParticleBuffer particles = Place(shape);
    for (int i = 0; i < kCount; ++i)
    {
        EXPECT_EQ(particles.place[i].z, 0.0f);
        EXPECT_NEAR(particles.motion[i].z, 1.0f, 1e-6f);
    }

    // Particles near the disk's centre leave closer to +z than those near its rim.
    shape.angle = 30.0f;
    particles = Place(shape);
    const float cosine = std::cos(30.0f * kPi / 180.0f);
    float nearCentre = 0.0f;
    float nearRim = 1.0f;
    for (int i = 0; i < kCount; ++i)
    {
        EXPECT_GE(particles.motion[i].z, cosine - 1e-5f);
        if (Magnitude(particles.place[i]) < 0.3f)
            nearCentre = std::max(nearCentre, 1.0f - particles.motion[i].z);
        if (Magnitude(particles.place[i]) > 0.9f)
            nearRim = std::min(nearRim, 1.0f - particles.motion[i].z);
    }
    EXPECT_LT(nearCentre, nearRim);

    shape.randomDirection = true;
    particles = Place(shape);
    // Drawn apart from the place: near the centre too some leave at the cone's edge.
    nearCentre = 0.0f;
    for (int i = 0; i < kCount; ++i)
    {
        EXPECT_GE(particles.motion[i].z, cosine - 1e-5f);
        if (Magnitude(particles.place[i]) < 0.3f)
            nearCentre = std::max(nearCentre, 1.0f - particles.motion[i].z);
    }
    EXPECT_GT(nearCentre, 0.05f);
    // The cone's volume draws its random directions over the whole sphere.
    shape.type = ShapeModule::kConeVolume;
    particles = Place(shape);
    bool backwards = false;
    for (int i = 0; i < kCount; ++i)
        backwards = backwards || particles.motion[i].z < 0.0f;
    EXPECT_TRUE(backwards);
    shape.randomDirection = false;
    shape.type = ShapeModule::kConeVolumeShell;
    particles = Place(shape);
    float highest = 0.0f;
    for (int i = 0; i < kCount; ++i)
    {
        EXPECT_LE(particles.place[i].z, shape.length * cosine + 1e-4f);
        highest = std::max(highest, particles.place[i].z);
    }
    // Up the whole length of the cone.
    EXPECT_GT(highest, 0.8f * shape.length * cosine);
}

TEST_F(ShapeModuleTest, MeshPlacementPicksVerticesAndTriangles)
{
    Mesh& mesh = *CreateObject<Mesh>();
    mesh.OnLoaded(LoadMode::CreatedFromCode);
    // Off the origin, so that every corner's weight shows.
    const Vector3f positions[] = {{1, 1, 0}, {3, 1, 0}, {1, 3, 0}};
    const Vector3f normals[] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    const ColorRGBA colors[] = {{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}};
    const std::int32_t triangle[] = {0, 1, 2};
    mesh.SetVertices(positions, 3);
    mesh.SetNormals(normals, 3);
    mesh.SetColors32(colors, 3);
    mesh.SetIndices(triangle, 3, 0, kPrimitiveTriangles);

    auto* system = CreateObject<ParticleSystem>();
    ShapeModule& shape = system->GetShapeModule();
    shape.type = ShapeModule::kMesh;
    shape.mesh = PPtr<Mesh>(&mesh);
    shape.ResolveMesh(*system, m_Settings);
    ASSERT_EQ(shape.GetCachedTriangles().size(), 1u);
    EXPECT_FLOAT_EQ(shape.GetTotalArea(), 2.0f);

    ParticleBuffer particles = Place(shape);
    for (int i = 0; i < kCount; ++i)
    {
        const Vector3f p = particles.place[i];
        EXPECT_TRUE(std::ranges::find(positions, p) != std::end(positions)) << p.x << " " << p.y;
        EXPECT_EQ(particles.motion[i], Vector3f(0, 0, 1));
        EXPECT_EQ(particles.baseColor[i], (ColorRGBA{255, 0, 0, 255}));
    }
    for (const std::int32_t mode : {ShapeModule::kEdge, ShapeModule::kTriangle})
    {
        shape.placementMode = mode;
        particles = Place(shape);
        for (int i = 0; i < kCount; ++i)
        {
            const Vector3f p = particles.place[i];
            EXPECT_GE(p.x, 1.0f - 1e-6f);
            EXPECT_GE(p.y, 1.0f - 1e-6f);
            EXPECT_LE(p.x + p.y, 4.0f + 1e-5f);
            if (mode == ShapeModule::kEdge)
            {
                EXPECT_TRUE(p.x < 1.0f + 1e-5f || p.y < 1.0f + 1e-5f || std::fabs(p.x + p.y - 4.0f) < 1e-5f);
            }
        }
    }

    // A changed mesh tells its system, which takes the new triangles.
    const Vector3f wider[] = {{1, 1, 0}, {5, 1, 0}, {1, 3, 0}};
    mesh.SetVertices(wider, 3);
    EXPECT_FLOAT_EQ(shape.GetTotalArea(), 4.0f);

    // A deleted mesh tells its system, and mesh placement stops: particles keep what the initial module gave them.
    DestroyObjectImmediate(&mesh);
    particles = Place(shape, 1);
    EXPECT_EQ(particles.place[0], Vector3f::kZero);
    EXPECT_EQ(particles.motion[0], Vector3f(0, 0, 1));
}

TEST_F(ShapeModuleTest, TrianglesArePickedByTheirShareOfTheArea)
{
    // A triangle of area 2 and one of area 6, apart along x.
    Mesh& mesh = *CreateObject<Mesh>();
    mesh.OnLoaded(LoadMode::CreatedFromCode);
    const Vector3f positions[] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {10, 0, 0}, {16, 0, 0}, {10, 2, 0}};
    const std::int32_t triangles[] = {0, 1, 2, 3, 4, 5};
    mesh.SetVertices(positions, 6);
    mesh.SetIndices(triangles, 6, 0, kPrimitiveTriangles);
    auto* system = CreateObject<ParticleSystem>();
    ShapeModule& shape = system->GetShapeModule();
    shape.type = ShapeModule::kMesh;
    shape.placementMode = ShapeModule::kTriangle;
    shape.mesh = PPtr<Mesh>(&mesh);
    shape.ResolveMesh(*system, m_Settings);
    const ParticleBuffer particles = Place(shape, 400);
    int onSmall = 0;
    for (int i = 0; i < 400; ++i)
        onSmall += particles.place[i].x < 5.0f ? 1 : 0;
    EXPECT_NEAR(onSmall, 100, 30);
}

TEST_F(ShapeModuleTest, BoundsCoverTheShapeAndItsTravel)
{
    ShapeModule shape;
    shape.type = ShapeModule::kBox;
    shape.boxX = 2.0f;
    shape.boxY = 4.0f;
    shape.boxZ = 6.0f;
    Vector3f low;
    Vector3f high;
    shape.ExtendBounds(low, high, {2, 2, 2}, 0.0f, 0.0f);
    EXPECT_EQ(low, Vector3f(-2, -4, -6));
    EXPECT_EQ(high, Vector3f(2, 4, 6));
    // Travel along +z between 1 and 10.
    shape.ExtendBounds(low, high, {1, 1, 1}, 1.0f, 10.0f);
    EXPECT_EQ(low, Vector3f(-1, -2, -3));
    EXPECT_EQ(high, Vector3f(1, 2, 13));
    shape.type = ShapeModule::kSphere;
    shape.radius = 1.0f;
    shape.ExtendBounds(low, high, {1, 1, 1}, 0.0f, 2.0f);
    EXPECT_EQ(low, Vector3f(-3, -3, -3));
    EXPECT_EQ(high, Vector3f(3, 3, 3));
}
} // namespace
