// Where new particles start and which way they leave.
#include "Core/Math/Quaternionf.h"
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
// Checks how ShapeModule moves and turns new particles, and the bounds it reports for them. Most
// tests set up a shape, let the fixture's Place reseed it and place particles with it, then
// compare places, directions, colours and spin axes with rules or with fixed numbers. A fixed seed
// makes the draws repeat, so a change in the number or order of draws shows up as different
// numbers. Mesh shapes need ResolveMesh before placing, because the points come from the vertices
// and triangles it caches. The bounds tests call ExtendBounds directly and place nothing.
constexpr int kCount = 200;

// GoogleTest builds a new fixture for each test, so settings and state never leak from one test to
// the next. Within a test they do carry over: the seed stays as the last Place left it, and an
// emitter scale once set stretches every later Place.
class ShapeModuleTest : public ObjectTest
{
protected:
    // The mesh tests create Mesh and ParticleSystem objects through CreateObject, which relies on
    // these class registrations.
    void RegisterTestClasses() override
    {
        RegisterGraphicsClasses();
        RegisterParticleClasses();
    }

    // `count` new particles at the origin heading +z at speed 1, placed by `shape`.
    ParticleBuffer Place(ShapeModule& shape, int count = kCount, std::uint32_t seed = 77)
    {
        // The seed has to be stored before Reseed reads it. Reseeding here makes each call start
        // the draws over, so two calls with the same shape and a nonzero seed give the same
        // particles, whatever was placed before.
        m_Settings.randomSeed = seed;
        shape.Reseed(m_Settings);
        ParticleBuffer particles;
        // Several tests read spinAxis from the returned buffer. Placement also works on a buffer
        // that has no spin axes, as the tests that build their own buffers show.
        particles.EnableSpinAxis();
        for (int i = 0; i < count; ++i)
            AddTestParticle(particles, {.motion = {0, 0, 1}});
        // With the identity as emitter matrix and the particles starting at the origin, the
        // resulting places are the shape's own offsets, stretched only by the emitter scale.
        shape.PlaceParticles(m_Settings, m_State, particles, Matrix4x4f::kIdentity, 0);
        return particles;
    }

    // Place overwrites the seed in here, and a later ResolveMesh in the same test reseeds from
    // that stored value.
    ParticleMainSettings m_Settings;
    // Only emitterScale is changed by the tests; it stretches the offsets but not the speed.
    ParticleRunState m_State;
};

// Fresh defaults come first, then two rounds of Validate, so that most settings are pushed past
// both ends of their range: type stays within 0 to 9, placementMode within 0 to 2, and angle ends
// at 90 at the most.
TEST_F(ShapeModuleTest, StoredSettingsAreClamped)
{
    ShapeModule shape;
    EXPECT_TRUE(shape.enabled);
    EXPECT_EQ(shape.type, ShapeModule::kCone);
    EXPECT_EQ(shape.radius, 1.0f);
    EXPECT_EQ(shape.angle, 25.0f);
    EXPECT_EQ(shape.length, 5.0f);
    EXPECT_EQ(Vector3f(shape.boxX, shape.boxY, shape.boxZ), Vector3f(1, 1, 1));
    EXPECT_EQ(shape.placementMode, ShapeModule::kVertex);
    EXPECT_FALSE(shape.randomDirection);

    shape.radius = 0.0f;
    shape.angle = 120.0f;
    shape.type = 12;
    shape.placementMode = -1;
    shape.boxX = -1.0f;
    // NaN compares false with everything, so a plain pair of less-than and greater-than checks
    // would let it through. Validate has to turn it into 0, here for the length and below for the
    // angle.
    shape.length = std::nanf("");
    shape.Validate();
    // The radius has a floor above zero, unlike the box sides, which may be 0 and give a flat box.
    EXPECT_EQ(shape.radius, 0.01f);
    EXPECT_EQ(shape.angle, 90.0f);
    EXPECT_EQ(shape.type, 9);
    EXPECT_EQ(shape.placementMode, 0);
    EXPECT_EQ(shape.boxX, 0.0f);
    EXPECT_EQ(shape.length, 0.0f);
    shape.angle = std::nanf("");
    shape.type = -1;
    shape.placementMode = 5;
    shape.boxY = -2.0f;
    shape.boxZ = -3.0f;
    shape.Validate();
    EXPECT_EQ(shape.angle, 0.0f);
    EXPECT_EQ(shape.type, 0);
    EXPECT_EQ(shape.placementMode, 2);
    EXPECT_EQ(shape.boxY, 0.0f);
    EXPECT_EQ(shape.boxZ, 0.0f);
}

TEST_F(ShapeModuleTest, SpherePointsComeFromTheModulesDrawsInOrder)
{
    // Worked out by a separate model of the generator and the shell's formula, for seed 77 and radius 2.
    ShapeModule shape;
    shape.type = ShapeModule::kSphereShell;
    shape.radius = 2.0f;
    const ParticleBuffer particles = Place(shape, 3);
    // Each point lies on the shell: for the first one the squares 3.633 + 0.327 + 0.040 add up to
    // 4, the square of the radius. Three points in a row also pin how many draws one point uses,
    // since one draw more or less would shift the second and third.
    const Vector3f expected[] = {{-1.9061539f, 0.5716402f, -0.1995113f},
                                 {1.3332570f, -1.3064373f, 0.7180861f},
                                 {-0.3736030f, -1.6847489f, -1.0109611f}};
    for (int i = 0; i < 3; ++i)
    {
        // Floats between 1 and 2 lie about 1.2e-7 apart, so 2e-6 leaves room for some rounding
        // steps but not for a different draw.
        EXPECT_NEAR(particles.place[i].x, expected[i].x, 2e-6f);
        EXPECT_NEAR(particles.place[i].y, expected[i].y, 2e-6f);
        EXPECT_NEAR(particles.place[i].z, expected[i].z, 2e-6f);
    }
}

// Two particles per row pin the draws each shape uses for one particle. The hemisphere's first
// direction is the first sphere shell point above divided by its radius, with z made positive:
// -0.0997556 becomes 0.0997556.
TEST_F(ShapeModuleTest, EveryShapesPointsComeFromTheDrawsInOrder)
{
    // Worked out by the same separate model, for seed 77, radius 2, a 30 degree cone 5 long and a 2 x 4 x 6 box.
    struct Case
    {
        std::int32_t type;
        bool randomDirection;
        Vector3f place[2];
        Vector3f motion[2];
    };
    // On a cone the tilt grows with the distance from the disk's centre. The first plain cone
    // point lies 1.347 out of a radius of 2, a share of 0.6735, so the tangent of its angle is
    // 0.6735 * tan(30) = 0.3889 and z is 1 / sqrt(1 + 0.3889 * 0.3889) = 0.9320. Shell points sit
    // on the rim, so their z is cos(30) = 0.8660254. With random directions the second disk point
    // gives the first particle's direction, which is why that motion equals the second motion of
    // the plain cone.
    const Case cases[] = {
        {ShapeModule::kHemisphere,
         false,
         {{-1.3044405f, 0.3911912f, 0.1365318f}, {0.0149001f, 0.8653135f, 0.9910716f}},
         {{-0.9530769f, 0.2858201f, 0.0997556f}, {0.0113244f, 0.6576552f, 0.7532339f}}},
        {ShapeModule::kCone,
         false,
         {{-1.2814301f, 0.4152746f, 0}, {-0.8023856f, -1.6919353f, 0}},
         {{-0.3447681f, 0.1117294f, 0.9320148f}, {-0.2037636f, -0.4296624f, 0.8796992f}}},
        // The direction comes from a disk point of its own, drawn after the place.
        {ShapeModule::kCone,
         true,
         {{-1.2814301f, 0.4152746f, 0}, {0.0291216f, 1.6912203f, 0}},
         {{-0.2037636f, -0.4296624f, 0.8796992f}, {-0.0832197f, -0.1892986f, 0.9783866f}}},
        {ShapeModule::kConeShell,
         false,
         {{-1.9025869f, 0.6165736f, 0}, {-1.9157095f, 0.5745059f, 0}},
         {{-0.4756467f, 0.1541434f, 0.8660254f}, {-0.4789274f, 0.1436265f, 0.8660254f}}},
        {ShapeModule::kConeShell,
         true,
         {{-1.9025869f, 0.6165736f, 0}, {1.4285085f, -1.3997726f, 0}},
         {{-0.4116287f, 0.1234441f, 0.9029526f}, {0.0075542f, 0.4387075f, 0.8985981f}}},
        {ShapeModule::kBox,
         false,
         {{-0.0997556f, -0.1854842f, 1.0771292f}, {0.7532339f, -1.0109611f, 1.2916108f}},
         {{0, 0, 1}, {0, 0, 1}}},
        {ShapeModule::kConeVolume,
         false,
         {{-1.8338840f, 0.5943090f, 1.4934533f}, {0.9909219f, -0.9709885f, 1.3683830f}},
         {{-0.3447681f, 0.1117294f, 0.9320148f}, {0.1970929f, -0.1931282f, 0.9611742f}}},
        {ShapeModule::kConeVolumeShell,
         false,
         {{-3.2019849f, 1.0376711f, 2.3658559f}, {-0.9891681f, -2.0857906f, 0.5342643f}},
         {{-0.4756467f, 0.1541434f, 0.8660254f}, {-0.2142487f, -0.4517715f, 0.8660254f}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " random " << c.randomDirection);
        ShapeModule shape;
        shape.type = c.type;
        shape.randomDirection = c.randomDirection;
        shape.radius = 2.0f;
        // The length keeps its default of 5. A volume point is a base point moved along its
        // direction: in the first kConeVolume row the distance is 1.4934533 / 0.9320148 = 1.602,
        // and x is -1.2814301 - 0.3447681 * 1.602 = -1.8339.
        shape.angle = 30.0f;
        shape.boxX = 2.0f;
        shape.boxY = 4.0f;
        shape.boxZ = 6.0f;
        // A new shape and a reseeded Place for each row keep the rows independent, so they can be
        // reordered or added to without changing the other numbers.
        const ParticleBuffer particles = Place(shape, 2);
        for (int i = 0; i < 2; ++i)
        {
            for (int axis = 0; axis < 3; ++axis)
            {
                EXPECT_NEAR(particles.place[i][axis], c.place[i][axis], 2e-6f) << i << " " << axis;
                EXPECT_NEAR(particles.motion[i][axis], c.motion[i][axis], 2e-6f) << i << " " << axis;
            }
        }
    }
}

TEST_F(ShapeModuleTest, TheEmitterTurnsAndStretchesTheOffsetAndTheDirection)
{
    // A quarter turn about x and a shift along x; the shift is not the shape's to add.
    ShapeModule shape;
    shape.type = ShapeModule::kBox;
    shape.boxX = 2.0f;
    shape.boxY = 4.0f;
    shape.boxZ = 6.0f;
    m_Settings.randomSeed = 77;
    // This test calls PlaceParticles itself because it needs its own matrix and start values, so
    // it must also seed the draws itself. The same seed and box as in the table above give the
    // same offset, (-0.0997556, -0.1854842, 1.0771292).
    shape.Reseed(m_Settings);
    // The scale is applied before the turn: z becomes 2 * 1.0771292 = 2.1542584. The turn about x
    // then sends z to -y and y to z.
    m_State.emitterScale = Vector3f(1.0f, 1.0f, 2.0f);
    Matrix4x4f emitter;
    emitter.SetTR({10, 0, 0}, AxisAngleToQuaternion(Vector3f::kXAxis, kPi / 2.0f));
    ParticleBuffer particles;
    particles.EnableSpinAxis();
    AddTestParticle(particles, {.place = {1, 0, 0}, .motion = {0, 0, 2}});
    shape.PlaceParticles(m_Settings, m_State, particles, emitter, 0);
    // The start x of 1 plus the offset, without the matrix's shift of 10. The motion keeps its
    // speed of 2 although the z axis is stretched by 2, so scale does not change speed.
    const Vector3f place(1.0f - 0.0997556f, -2.1542584f, -0.1854842f);
    const Vector3f motion(0, -2, 0);
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(particles.place[0][axis], place[axis], 2e-6f) << axis;
        EXPECT_NEAR(particles.motion[0][axis], motion[axis], 2e-6f) << axis;
    }
    // Heading across z, the particle spins about the axis square to z and to its offset.
    const Vector3f axis = Normalize(Vector3f(2.1542584f, -0.0997556f, 0.0f));
    EXPECT_NEAR(particles.spinAxis[0].x, axis.x, 2e-6f);
    EXPECT_NEAR(particles.spinAxis[0].y, axis.y, 2e-6f);
    EXPECT_EQ(particles.spinAxis[0].z, 0.0f);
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
            // Counts the points beyond half the radius of 2. The count is used only for the filled
            // shapes; on a shell every point is counted.
            outerHalf += distance > 1.0f ? 1 : 0;
            EXPECT_LE(distance, 2.0f + 1e-5f);
            if (type == ShapeModule::kSphereShell || type == ShapeModule::kHemisphereShell)
            {
                EXPECT_NEAR(distance, 2.0f, 1e-5f);
            }
            // Relies on the type numbers: among the four types looped over, both hemispheres come
            // after both spheres.
            if (type >= ShapeModule::kHemisphere)
            {
                EXPECT_GE(particles.place[i].z, 0.0f);
            }
            // Outward through the point, at the speed the particle had.
            EXPECT_NEAR(Dot(particles.motion[i], particles.place[i]), distance, 1e-4f);
            // Together with the dot product above this proves the direction: with a unit motion,
            // the product equals the distance only when the motion points straight out through the
            // particle's place.
            EXPECT_NEAR(Magnitude(particles.motion[i]), 1.0f, 1e-5f);
            // They spin about the axis square to their direction and to z.
            const Vector3f& d = particles.motion[i];
            // Close to z the cross product with z shrinks towards zero and its direction means
            // little, so particles less than about 0.1 off the z axis are skipped.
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
            // Half the radius encloses (1/2)^3 = 1/8 of the volume, so 200 * 7 / 8 = 175 points
            // are expected outside it. The integer division 200 / 16 allows 12 either way. Drawing
            // the radius evenly instead would give about 100.
            EXPECT_NEAR(outerHalf, kCount * 7 / 8, kCount / 16) << type;
        }
    }

    shape.type = ShapeModule::kBox;
    // A side of 0 flattens the box, so z must be exactly 0 while x still spreads over the default
    // side of 1, from -0.5 to 0.5.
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
    // The old direction along x is replaced by the box's own +z, and only the length 3 of the old
    // motion survives.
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
    // Unscaled, no x could pass 0.5. The scale of 3 moves the limit to 1.5, and going past 1 shows
    // that the stretch was applied.
    EXPECT_GT(widest, 1.0f);
    EXPECT_LE(widest, 1.5f);
}

TEST_F(ShapeModuleTest, ConesSendParticlesWithinTheirAngle)
{
    ShapeModule shape;
    shape.type = ShapeModule::kCone;
    shape.angle = 0.0f;
    // With an angle of 0 the cone becomes a straight beam: places still spread over the disk, but
    // each direction is +z.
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
    // 1 - z of a unit motion measures its tilt: 0 along +z, larger the further it leans. The
    // largest tilt near the centre is compared with the smallest near the rim, so the start values
    // are 0 for the maximum and 1 for the minimum.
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
    // With directions tied to the place, a point within 0.3 of the centre could tilt by at most 1
    // - 1 / sqrt(1 + 0.1732 * 0.1732) = 0.015. More than 0.05 is possible only if the direction is
    // drawn separately.
    EXPECT_GT(nearCentre, 0.05f);
    // The cone's volume draws its random directions over the whole sphere.
    shape.type = ShapeModule::kConeVolume;
    particles = Place(shape);
    bool backwards = false;
    for (int i = 0; i < kCount; ++i)
        backwards = backwards || particles.motion[i].z < 0.0f;
    EXPECT_TRUE(backwards);
    // The height limit below holds only for directions tied to the shell, each with z = cos(30),
    // so the random directions of the previous step must be switched off first.
    shape.randomDirection = false;
    shape.type = ShapeModule::kConeVolumeShell;
    particles = Place(shape);
    float highest = 0.0f;
    for (int i = 0; i < kCount; ++i)
    {
        // With the default length of 5 the top is 5 * 0.866 = 4.33, because the length is measured
        // along the slanted side and not along z.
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
    // The shape is taken from a real system instead of standing alone, because ResolveMesh needs
    // the system that a later change of the mesh is reported to.
    ShapeModule& shape = system->GetShapeModule();
    shape.type = ShapeModule::kMesh;
    shape.mesh = PPtr<Mesh>(&mesh);
    // Must come after type and mesh are set. Place never resolves the mesh, so without this call
    // there would be nothing to place on.
    shape.ResolveMesh(*system, m_Settings);
    ASSERT_EQ(shape.GetCachedTriangles().size(), 1u);
    EXPECT_FLOAT_EQ(shape.GetTotalArea(), 2.0f);

    ParticleBuffer particles = Place(shape);
    for (int i = 0; i < kCount; ++i)
    {
        const Vector3f p = particles.place[i];
        // Exact comparison works because vertex placement adds an unchanged vertex to an origin
        // start under the identity matrix.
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
            // The three checks are the three sides of the triangle: x = 1, y = 1 and x + y = 4. In
            // edge mode the point must also lie on one of them.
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
    // The base grows from 2 to 4 at a height of 2, so the area goes from 2 to 4. No ResolveMesh is
    // called here; the new area can only come from the mesh's own notice.
    EXPECT_FLOAT_EQ(shape.GetTotalArea(), 4.0f);

    // A deleted mesh tells its system, and mesh placement stops: particles keep what the initial module gave them.
    DestroyObjectImmediate(&mesh);
    particles = Place(shape, 1);
    EXPECT_EQ(particles.place[0], Vector3f::kZero);
    EXPECT_EQ(particles.motion[0], Vector3f(0, 0, 1));
}

TEST_F(ShapeModuleTest, MeshPointsBlendTheCornersOfTheTriangleDrawn)
{
    // Two triangles, the later one twice the area of the first, with their own normals and colours at each corner.
    Mesh& mesh = *CreateObject<Mesh>();
    mesh.OnLoaded(LoadMode::CreatedFromCode);
    const Vector3f positions[] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 4}};
    const Vector3f normals[] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    const ColorRGBA colors[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 51}};
    const std::int32_t triangles[] = {0, 1, 2, 0, 3, 1};
    mesh.SetVertices(positions, 4);
    mesh.SetNormals(normals, 4);
    mesh.SetColors32(colors, 4);
    mesh.SetIndices(triangles, 6, 0, kPrimitiveTriangles);
    auto* system = CreateObject<ParticleSystem>();
    ShapeModule& shape = system->GetShapeModule();
    shape.type = ShapeModule::kMesh;
    shape.mesh = PPtr<Mesh>(&mesh);
    shape.ResolveMesh(*system, m_Settings);
    ASSERT_EQ(shape.GetCachedTriangles().size(), 2u);
    // The index list names the smaller triangle first, with an area of 2, yet the cache has the
    // one of area 4 in front. The fixed rows below depend on this order, since it decides which
    // triangle a draw selects.
    EXPECT_EQ(shape.GetCachedTriangles()[0].area, 4.0f);

    // Worked out by a separate model of the draws, seed 77; the edge rows land on each of the three edges.
    struct Row
    {
        std::int32_t mode;
        Vector3f place;
        Vector3f motion;
        ColorRGBA color;
    };
    // One set of corner weights blends place, normal and colour. In the first row x = 0.812672 is
    // 0.4063 of corner 1 and z = 2.374656 is 0.5937 of corner 3. Red is 0.5937 * 255 = 151.4,
    // stored as 151, and alpha is 0.4063 * 255 + 0.5937 * 51 = 133.9, stored as 134. The blended
    // normal (0.4063, -0.5937, 0) is normalized to (0.5648, -0.8252, 0).
    const Row rows[] = {
        {ShapeModule::kEdge,
         {0.8126720f, 0.0000000f, 2.3746560f},
         {0.5648211f, -0.8252134f, 0.0000000f},
         {151, 255, 151, 134}},
        {ShapeModule::kEdge,
         {0.0000000f, 0.0000000f, 2.0623777f},
         {0.0000000f, -0.7288062f, 0.6847200f},
         {255, 131, 131, 150}},
        {ShapeModule::kEdge,
         {0.5785084f, 0.0000000f, 0.0000000f},
         {0.3769516f, 0.0000000f, 0.9262329f},
         {181, 74, 0, 255}},
        {ShapeModule::kEdge,
         {0.7546006f, 1.2453994f, 0.0000000f},
         {0.5182078f, 0.8552547f, 0.0000000f},
         {0, 96, 159, 255}},
        {ShapeModule::kEdge,
         {1.0839193f, 0.0000000f, 0.0000000f},
         {0.7637621f, 0.0000000f, 0.6454979f},
         {117, 138, 0, 255}},
        {ShapeModule::kEdge,
         {0.5981656f, 1.4018345f, 0.0000000f},
         {0.3924662f, 0.9197664f, 0.0000000f},
         {0, 76, 179, 255}},
        {ShapeModule::kTriangle,
         {0.2663010f, 0.0000000f, 1.2819139f},
         {0.2057113f, -0.4951243f, 0.8441178f},
         {221, 116, 82, 190}},
        {ShapeModule::kTriangle,
         {1.4305370f, 0.0749435f, 0.0000000f},
         {0.9439657f, 0.0494529f, 0.3263176f},
         {63, 182, 10, 255}},
        {ShapeModule::kTriangle,
         {1.6342125f, 0.0977705f, 0.0000000f},
         {0.9851014f, 0.0589359f, 0.1615604f},
         {34, 208, 12, 255}},
        {ShapeModule::kTriangle,
         {0.2276337f, 0.0000000f, 0.3730269f},
         {0.1411308f, -0.1156366f, 0.9832143f},
         {226, 53, 24, 236}},
        {ShapeModule::kTriangle,
         {0.5814861f, 1.0722848f, 0.0000000f},
         {0.4585893f, 0.8456581f, 0.2730538f},
         {44, 74, 137, 255}},
        {ShapeModule::kTriangle,
         {1.5106120f, 0.0000000f, 0.1133614f},
         {0.9607134f, -0.0360476f, 0.2751916f},
         {62, 200, 7, 249}},
    };
    for (const std::int32_t mode : {ShapeModule::kEdge, ShapeModule::kTriangle})
    {
        shape.placementMode = mode;
        // Six particles match the six rows of each mode; i counts only the rows of the current
        // mode, so their order in the table is the order of the draws.
        const ParticleBuffer particles = Place(shape, 6);
        int i = 0;
        for (const Row& row : rows)
        {
            if (row.mode != mode)
                continue;
            SCOPED_TRACE(testing::Message() << "mode " << mode << " particle " << i);
            for (int axis = 0; axis < 3; ++axis)
            {
                EXPECT_NEAR(particles.place[i][axis], row.place[axis], 2e-6f) << axis;
                EXPECT_NEAR(particles.motion[i][axis], row.motion[axis], 2e-6f) << axis;
            }
            EXPECT_EQ(particles.baseColor[i], row.color);
            ++i;
        }
    }
    shape.placementMode = ShapeModule::kVertex;
    const ParticleBuffer corners = Place(shape, 6);
    // Vertex indices in the order they are drawn for seed 77. Place and colour are compared with
    // the same index, so both must come from one pick.
    const int picked[] = {1, 0, 0, 0, 2, 1};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(corners.place[i], positions[picked[i]]) << i;
        EXPECT_EQ(corners.baseColor[i], colors[picked[i]]) << i;
    }

    Vector3f low;
    Vector3f high;
    shape.ExtendBounds(low, high, {1, 1, 1}, 0.0f, 0.0f);
    EXPECT_EQ(low, Vector3f(0, 0, 0));
    EXPECT_EQ(high, Vector3f(2, 2, 4));

    // A mesh without normals sends its particles nowhere, and one without colours leaves theirs alone. With no
    // direction the spin axis comes from the offset, and with neither it is y.
    Mesh& bare = *CreateObject<Mesh>();
    bare.OnLoaded(LoadMode::CreatedFromCode);
    const Vector3f barePositions[] = {{0, 0, 0}, {0, 2, 0}, {0, 0, 1}};
    bare.SetVertices(barePositions, 3);
    // Only the first three indices are passed, which form one triangle of the three bare vertices.
    bare.SetIndices(triangles, 3, 0, kPrimitiveTriangles);
    shape.mesh = PPtr<Mesh>(&bare);
    shape.ResolveMesh(*system, m_Settings);
    const ParticleBuffer still = Place(shape, 3);
    // The third particle lands on (0, 2, 0), and z crossed with that is (-2, 0, 0), normalized to
    // -x. The first two have an offset of zero or along z, where the cross product vanishes and y
    // is used.
    const Vector3f spinAxes[] = {Vector3f::kYAxis, Vector3f::kYAxis, {-1, 0, 0}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(still.motion[i], Vector3f::kZero) << i;
        EXPECT_EQ(still.baseColor[i], (ColorRGBA{255, 255, 255, 255})) << i;
        EXPECT_EQ(still.spinAxis[i], spinAxes[i]) << i;
    }
}

TEST_F(ShapeModuleTest, StripsAreCachedAsTrianglesAndOtherKindsOfMeshAreNotUsed)
{
    Mesh& mesh = *CreateObject<Mesh>();
    mesh.OnLoaded(LoadMode::CreatedFromCode);
    const Vector3f positions[] = {{-1, 0, 0}, {0, 0, 0}, {-1, 1, 0}, {2, 0, 0}, {2, 2, 0}};
    // Two triangles, of areas 0.5 and 3, and two degenerate ones between them.
    const std::int32_t strip[] = {0, 1, 2, 2, 3, 4};
    mesh.SetVertices(positions, 5);
    // Six strip indices describe four triangles: (0, 1, 2), (1, 2, 2), (2, 2, 3) and (2, 3, 4).
    // The middle two repeat a corner, have no area and must not reach the cache.
    mesh.SetIndices(strip, 6, 0, kPrimitiveTriangleStripDeprecated);
    auto* system = CreateObject<ParticleSystem>();
    ShapeModule& shape = system->GetShapeModule();
    shape.type = ShapeModule::kMesh;
    shape.mesh = PPtr<Mesh>(&mesh);
    shape.ResolveMesh(*system, m_Settings);
    ASSERT_EQ(shape.GetCachedTriangles().size(), 2u);
    // Again the largest triangle comes first, although the strip names it last.
    EXPECT_EQ(shape.GetCachedTriangles()[0].area, 3.0f);
    EXPECT_EQ(shape.GetTotalArea(), 3.5f);
    Vector3f low;
    Vector3f high;
    shape.ExtendBounds(low, high, {1, 1, 1}, 0.0f, 0.0f);
    EXPECT_EQ(low, Vector3f(-1, 0, 0));
    EXPECT_EQ(high, Vector3f(2, 2, 0));

    mesh.SetIndices(strip, 6, 0, kPrimitiveLines);
    // Resolving a mesh of lines has to clear what the strip left behind; otherwise particles would
    // still be placed on the old triangles.
    shape.ResolveMesh(*system, m_Settings);
    EXPECT_FALSE(shape.HasCachedMesh());
    EXPECT_TRUE(shape.GetCachedTriangles().empty());
    const ParticleBuffer particles = Place(shape, 1);
    EXPECT_EQ(particles.place[0], Vector3f::kZero);
    EXPECT_EQ(particles.motion[0], Vector3f(0, 0, 1));

    // Corners but no triangles: nothing to emit from, even from the corners.
    mesh.SetIndices(strip, 0, 0, kPrimitiveTriangles);
    shape.ResolveMesh(*system, m_Settings);
    // Unlike the mesh of lines, this one counts as cached and keeps its five vertices. Placement
    // still leaves the particle alone, even in the default vertex mode, because there are no
    // triangles.
    ASSERT_TRUE(shape.HasCachedMesh());
    EXPECT_EQ(shape.GetCachedVertices().size(), 5u);
    const ParticleBuffer untouched = Place(shape, 1);
    EXPECT_EQ(untouched.place[0], Vector3f::kZero);
    EXPECT_EQ(untouched.motion[0], Vector3f(0, 0, 1));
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
    // The small triangle has 2 of 8 units of area, so a quarter of 400 is expected. Picking both
    // triangles equally often would give about 200, far outside the margin. The gap between x = 2
    // and x = 10 makes the split at 5 unambiguous.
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
    // Half of each side times the scale of 2: 1, 2 and 3 become 2, 4 and 6.
    EXPECT_EQ(low, Vector3f(-2, -4, -6));
    EXPECT_EQ(high, Vector3f(2, 4, 6));
    // Travel along +z between 1 and 10.
    shape.ExtendBounds(low, high, {1, 1, 1}, 1.0f, 10.0f);
    // The earlier, larger box is replaced and not merged. The low z stays at -3 although the
    // travel starts at 1, so the resting box remains covered; the high z is 3 + 10 = 13.
    EXPECT_EQ(low, Vector3f(-1, -2, -3));
    EXPECT_EQ(high, Vector3f(1, 2, 13));
    shape.type = ShapeModule::kSphere;
    shape.radius = 1.0f;
    shape.ExtendBounds(low, high, {1, 1, 1}, 0.0f, 2.0f);
    EXPECT_EQ(low, Vector3f(-3, -3, -3));
    EXPECT_EQ(high, Vector3f(3, 3, 3));
}

TEST_F(ShapeModuleTest, BoundsFollowEachShapesDirections)
{
    // Radius 1, a 30 degree cone 2 long, no scale.
    struct Case
    {
        std::int32_t type;
        bool randomDirection;
        // Distances travelled along the particle's direction; either may be negative, which means
        // travel backwards.
        float nearDistance;
        float farDistance;
        Vector3f low;
        Vector3f high;
    };
    // Sideways, cone travel counts by the sine of the angle: radius 1 plus 2 * sin(30) gives 2.
    // The volume shell adds its own length first, 1 + 1 + 1 = 3, and rises to 2 * cos(30) + 2 =
    // 3.732. For the plain sphere with a near distance of -3 the limit is 3 and not 4: a point at
    // the centre gets 3 away, while one on the surface first crosses the sphere and ends 2 away.
    const Case cases[] = {
        {ShapeModule::kHemisphere, false, 0.0f, 2.0f, {-3, -3, 0}, {3, 3, 3}},
        {ShapeModule::kCone, false, 0.0f, 2.0f, {-2, -2, 0}, {2, 2, 2}},
        // Cones keep their own directions when these are drawn at random, and a negative near distance counts.
        {ShapeModule::kCone, true, -1.0f, 2.0f, {-2, -2, -1}, {2, 2, 2}},
        {ShapeModule::kSphere, true, 0.0f, -2.0f, {-3, -3, -3}, {3, 3, 3}},
        {ShapeModule::kSphere, false, -3.0f, 1.0f, {-3, -3, -3}, {3, 3, 3}},
        {ShapeModule::kConeVolume, false, 0.0f, 0.0f, {-2, -2, 0}, {2, 2, 1.7320508f}},
        {ShapeModule::kConeVolumeShell, false, 0.0f, 2.0f, {-3, -3, 0}, {3, 3, 3.7320508f}},
        // No mesh: the zero box.
        {ShapeModule::kMesh, false, 0.0f, 0.0f, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " random " << c.randomDirection);
        ShapeModule shape;
        shape.type = c.type;
        shape.randomDirection = c.randomDirection;
        shape.angle = 30.0f;
        shape.length = 2.0f;
        // Start values outside every expected box show that both corners are written each time,
        // even for a mesh shape that has no mesh.
        Vector3f low(9, 9, 9);
        Vector3f high(9, 9, 9);
        shape.ExtendBounds(low, high, {1, 1, 1}, c.nearDistance, c.farDistance);
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(low[axis], c.low[axis], 1e-6f) << axis;
            EXPECT_NEAR(high[axis], c.high[axis], 1e-6f) << axis;
        }
    }
}

TEST_F(ShapeModuleTest, ResolvingReseedsAndSeedZeroDrawsAFreshSeed)
{
    auto* system = CreateObject<ParticleSystem>();
    ShapeModule& shape = system->GetShapeModule();
    shape.type = ShapeModule::kSphereShell;
    shape.radius = 2.0f;
    // Uses up the draws of five points, so that without a reseed the next point would be the
    // sixth. It also leaves 77 in m_Settings for ResolveMesh to read.
    Place(shape, 5);
    // Resolving starts the draws over: the first point for seed 77 again.
    shape.ResolveMesh(*system, m_Settings);
    ParticleBuffer particles;
    AddTestParticle(particles, {.motion = {0, 0, 1}});
    // Called directly because Place would reseed by itself and hide whether ResolveMesh did.
    shape.PlaceParticles(m_Settings, m_State, particles, Matrix4x4f::kIdentity, 0);
    EXPECT_NEAR(particles.place[0].x, -1.9061539f, 2e-6f);
    EXPECT_NEAR(particles.place[0].y, 0.5716402f, 2e-6f);
    EXPECT_NEAR(particles.place[0].z, -0.1995113f, 2e-6f);

    const ParticleBuffer first = Place(shape, 1, 0);
    const ParticleBuffer second = Place(shape, 1, 0);
    // Both calls pass the same seed of 0, so equal places would mean that 0 was used as an
    // ordinary fixed seed.
    EXPECT_NE(first.place[0], second.place[0]);
}
} // namespace
