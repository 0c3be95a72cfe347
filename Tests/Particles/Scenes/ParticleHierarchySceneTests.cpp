// What a particle renderer draws beside its own system, and the meshes it copies, from scene files.
#include "Graphics/Meshes/Mesh.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Transform.h"
#include "Particles/ParticleRandom.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemRenderer.h"
#include "Tests/Particles/Scenes/ParticleSceneTest.h"

#include <cmath>
#include <vector>

using testing::IsEmpty;

namespace
{
using ParticleHierarchy = ParticleSceneTest;

const ParticleSceneTest::Rgba kBlack{0, 0, 0};
const ParticleSceneTest::Rgba kWhite{255, 255, 255};

TEST_F(ParticleHierarchy, ARendererDrawsTheChildSystemsWithoutRenderersOfTheirOwn)
{
    LoadScene("Hierarchy");
    StepFrames(2, 0.02);
    const ParticleSystemRenderer& root = ComponentOf<ParticleSystemRenderer>("Root");
    // The child's box, kept in the child's space, is moved into the root's: three units to the right.
    const AABB bounds = root.GetLocalBounds();
    EXPECT_NEAR(bounds.GetMin().x, -0.71f, 0.01f);
    EXPECT_NEAR(bounds.GetMax().x, 3.71f, 0.01f);
    EXPECT_NEAR(bounds.GetMax().y, 0.71f, 0.01f);

    RenderFrame();
    Save("Hierarchy");
    EXPECT_THAT(ColorAtPoint(-2.0f, 0.0f), IsNear(Rgba{255, 0, 0}, 2));
    EXPECT_THAT(ColorAtPoint(1.0f, 0.0f), IsNear(Rgba{0, 255, 0}, 2));
    EXPECT_THAT(ColorAtPoint(1.0f, 2.0f), IsNear(Rgba{0, 0, 255}, 2));
    // Below a child without a particle system, and with no renderer of its own: never drawn.
    EXPECT_EQ(ComponentOf<ParticleSystem>("Root/Plain/Hidden").GetParticleCount(), 1u);
    EXPECT_THAT(ColorAtPoint(-2.0f, -2.0f), IsNear(kBlack, 0));
    EXPECT_THAT(m_Log.Errors(), IsEmpty());

    // Drawn as meshes, the systems the renderer draws keep an axis of rotation for each particle; the others do not.
    ComponentOf<ParticleSystemRenderer>("Root").GetDrawSettings().renderMode = kParticleMeshInstances;
    StepFrames(1, 0.02);
    EXPECT_TRUE(ComponentOf<ParticleSystem>("Root").GetParticles().HasSpinAxis());
    EXPECT_TRUE(ComponentOf<ParticleSystem>("Root/Offset").GetParticles().HasSpinAxis());
    EXPECT_FALSE(ComponentOf<ParticleSystem>("Root/Offset/Own").GetParticles().HasSpinAxis());
    EXPECT_FALSE(ComponentOf<ParticleSystem>("Root/Plain/Hidden").GetParticles().HasSpinAxis());

    // Moved to the left of the root, the child widens the box on that side and the root's own side stays.
    ComponentOf<Transform>("Root/Offset").SetLocalPosition(Vector3f(-3.0f, 0.0f, 0.0f));
    StepFrames(1, 0.02);
    const AABB moved = ComponentOf<ParticleSystemRenderer>("Root").GetLocalBounds();
    EXPECT_NEAR(moved.GetMin().x, -3.71f, 0.01f);
    EXPECT_NEAR(moved.GetMax().x, 0.71f, 0.01f);
}

// Particles that no other particle comes near, with the mesh that each one shows.
struct LoneParticle
{
    Vector3f place;
    int mesh;
};

std::vector<LoneParticle> LoneParticles(const ParticleBuffer& particles, int meshCount)
{
    std::vector<LoneParticle> lone;
    for (std::size_t i = 0; i < particles.GetCount(); ++i)
    {
        bool alone = true;
        for (std::size_t j = 0; j < particles.GetCount() && alone; ++j)
        {
            const Vector3f d = particles.place[i] - particles.place[j];
            alone = i == j || std::max(std::abs(d.x), std::abs(d.y)) > 0.6f;
        }
        if (!alone || std::abs(particles.place[i].x) > 3.5f || std::abs(particles.place[i].y) > 3.5f)
            continue;
        const float r = ParticleRandom(particles.seed[i] + 0xBC524E5Fu).NextFloat();
        lone.push_back({particles.place[i], r <= 1.0f / static_cast<float>(meshCount) ? 0 : 1});
    }
    return lone;
}

TEST_F(ParticleHierarchy, EachMeshParticleShowsTheMeshItsSeedPicksUntilThatMeshGoes)
{
    LoadScene("MeshPick");
    StepFrames(2, 0.02);
    ParticleSystemRenderer& renderer = ComponentOf<ParticleSystemRenderer>("Meshes");
    // The unset second reference leaves no gap: the triangle is cached second.
    ASSERT_NE(renderer.GetCachedMesh(0), nullptr);
    ASSERT_NE(renderer.GetCachedMesh(1), nullptr);
    EXPECT_EQ(renderer.GetCachedMesh(2), nullptr);
    EXPECT_EQ(renderer.GetCachedIndices(1).size(), 3u);
    const std::vector<LoneParticle> lone = LoneParticles(ComponentOf<ParticleSystem>("Meshes").GetParticles(), 2);
    int squares = 0;
    int triangles = 0;
    for (const LoneParticle& particle : lone)
        (particle.mesh == 0 ? squares : triangles) += 1;
    ASSERT_GT(squares, 0);
    ASSERT_GT(triangles, 0);

    RenderFrame();
    Save("MeshPick");
    // Half a unit across: the upper left corner is covered by a square, not by a triangle.
    for (const LoneParticle& particle : lone)
    {
        EXPECT_THAT(ColorAtPoint(particle.place.x, particle.place.y - 0.1f), IsNear(kWhite, 2));
        EXPECT_THAT(ColorAtPoint(particle.place.x - 0.15f, particle.place.y + 0.15f),
                    IsNear(particle.mesh == 0 ? kWhite : kBlack, 2));
    }

    // The triangle goes: the renderer forgets it, and every particle shows the square.
    DestroyObjectImmediate(const_cast<Mesh*>(renderer.GetCachedMesh(1)));
    RenderFrame();
    Save("MeshPickAfter");
    EXPECT_EQ(renderer.GetCachedMesh(1), nullptr);
    for (const LoneParticle& particle : lone)
        EXPECT_THAT(ColorAtPoint(particle.place.x - 0.15f, particle.place.y + 0.15f), IsNear(kWhite, 2));
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}

// A pass that reads tangents gets each vertex's tangent turned with its particle, not scaled, its w as the mesh has it:
// the quad as it lies shows (1, 0, 0, -1), the one at half the size turned a sixth of a turn about its spin axis (z)
// shows (0.5, 0.87, 0, -1). A pass that reads normals gets them the same way.
TEST_F(ParticleHierarchy, AMeshParticlesNormalsAndTangentsTurnWithItUnscaledAndTangentsKeepTheirSign)
{
    LoadScene("MeshTangents");
    StepFrames(2, 0.02);
    auto& quad = const_cast<Mesh&>(*ComponentOf<ParticleSystemRenderer>("Flat").GetCachedMesh(0));
    const std::vector<Vector4f> tangents(quad.GetVertexCount(), Vector4f(1.0f, 0.0f, 0.0f, -1.0f));
    quad.SetTangents(tangents.data(), tangents.size());

    RenderFrame();
    Save("MeshTangents");
    EXPECT_THAT(ColorAtPoint(-2.0f, 0.0f), IsNear(Rgba{255, 128, 0}, 2));
    EXPECT_THAT(ColorAtPoint(2.0f, 0.0f), IsNear(Rgba{191, 238, 0}, 2));
    // Normals likewise turn and are not scaled: the quad's (0, 0, -1) at half the size.
    EXPECT_THAT(ColorAtPoint(0.0f, 2.5f), IsNear(Rgba{128, 128, 0}, 2));
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}
} // namespace
