// Particle systems from scene files as they play: prewarmed, culled and rebuilt, batched, stepped on workers or not,
// and read from stored values that make no sense.
#include "Core/Threads/JobScheduler.h"
#include "Graphics/Cameras/Camera.h"
#include "Graphics/Device/GfxDevice.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Managers/TimeManager.h"
#include "Objects/Transform.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemRenderer.h"
#include "Tests/Particles/Scenes/ParticleSceneTest.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

using testing::IsEmpty;

namespace
{
using ParticlePlay = ParticleSceneTest;

const ParticleSceneTest::Rgba kBlack{0, 0, 0};
const ParticleSceneTest::Rgba kWhite{255, 255, 255};

// The oldest and youngest ages, and the largest x of a system's particles.
struct Spread
{
    float oldest = 0.0f;
    float youngest = 1e9f;
    float farthest = -1e9f;
};

Spread SpreadOf(const ParticleSystem& system)
{
    Spread spread;
    const ParticleBuffer& particles = system.GetParticles();
    for (std::size_t i = 0; i < particles.GetCount(); ++i)
    {
        const float age = particles.totalLife[i] - particles.remainingLife[i];
        spread.oldest = std::max(spread.oldest, age);
        spread.youngest = std::min(spread.youngest, age);
        spread.farthest = std::max(spread.farthest, particles.place[i].z);
    }
    return spread;
}

TEST_F(ParticlePlay, APrewarmedSystemShowsItsParticlesAtOnceAndGoesOnPlaying)
{
    LoadScene("Prewarm");
    const ParticleSystem& system = ComponentOf<ParticleSystem>("Warm");
    // Ten a second for two seconds, before the first frame, whatever the start delay says.
    EXPECT_GE(system.GetParticleCount(), 19u);
    EXPECT_LE(system.GetParticleCount(), 21u);
    const Spread spread = SpreadOf(system);
    EXPECT_GT(spread.oldest, 1.8f);
    EXPECT_LT(spread.youngest, 0.15f);
    // Placed where their ages took them along the emitter's axis.
    EXPECT_NEAR(spread.farthest, spread.oldest, 0.05f);
    EXPECT_TRUE(system.IsListed());
    EXPECT_TRUE(system.GetRunState().isRunning);

    Step(0.02);
    RenderFrame();
    Save("Prewarm");
    // The trail of particles from the emitter at x = -1 to two units beyond it.
    EXPECT_THAT(ColorAtPoint(-0.5f, 0.0f), IsNear(kWhite, 2));
    EXPECT_THAT(ColorAtPoint(0.8f, 0.0f), IsNear(kWhite, 2));
    EXPECT_THAT(ColorAtPoint(1.5f, 0.0f), IsNear(kBlack, 0));

    // It keeps emitting: three seconds on, longer than any particle lives, it still has its twenty.
    StepFrames(150, 0.02);
    EXPECT_GE(system.GetParticleCount(), 19u);
    EXPECT_LE(system.GetParticleCount(), 21u);
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}

TEST_F(ParticlePlay, ASystemThatDoesNotLoopEndsWhenItsLastParticleDies)
{
    LoadScene("Prewarm");
    const ParticleSystem& system = ComponentOf<ParticleSystem>("OneShot");
    StepFrames(75, 0.02);
    EXPECT_TRUE(system.GetRunState().emissionOff);
    EXPECT_TRUE(system.IsListed());
    const std::size_t emitted = system.GetParticleCount();
    EXPECT_GE(emitted, 9u);
    // The last particles were born at 0.9 s and die at 2.9 s; the load stepped the system once, so 145 steps in all
    // end at 2.9 s.
    StepFrames(69, 0.02);
    EXPECT_TRUE(system.IsListed());
    EXPECT_GT(system.GetParticleCount(), 0u);
    StepFrames(10, 0.02);
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_FALSE(system.IsListed());
    EXPECT_FALSE(system.GetRunState().isRunning);
}

TEST_F(ParticlePlay, ACulledSystemIsRebuiltByReplayWhenItIsSeenAgain)
{
    LoadScene("Replay");
    ParticleSystem& system = ComponentOf<ParticleSystem>("Fountain");
    Transform& camera = *Find("Camera").GetTransform();
    StepFrames(50, 0.02);
    RenderFrame();
    ASSERT_TRUE(system.CanCull());
    EXPECT_NEAR(system.GetRunState().cycleTime, 1.0f, 0.03f);

    // Looking away: from the next frame drawn on, the system is culled, empty and no longer stepped.
    camera.SetPosition({100.0f, 0.0f, -5.0f});
    RenderFrame();
    EXPECT_FALSE(system.GetRunState().isCulled);
    RenderFrame();
    EXPECT_TRUE(system.GetRunState().isCulled);
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_FALSE(system.IsListed());
    const double culledAt = GetTimeManager()->GetCurrentTime();
    StepFrames(615, 0.02);
    EXPECT_EQ(system.GetParticleCount(), 0u);

    // Looking back 12.3 s later: rebuilt as it would be now, at cycle time 1.0 + 12.3 - 10.
    camera.SetPosition({0.0f, 0.0f, -5.0f});
    RenderFrame();
    EXPECT_NEAR(GetTimeManager()->GetCurrentTime() - culledAt, 12.3, 0.001);
    EXPECT_FALSE(system.GetRunState().isCulled);
    EXPECT_TRUE(system.IsListed());
    EXPECT_NEAR(system.GetRunState().cycleTime, 3.3f, 0.05f);
    EXPECT_GE(system.GetParticleCount(), 19u);
    EXPECT_LE(system.GetParticleCount(), 21u);
    const Spread spread = SpreadOf(system);
    EXPECT_GT(spread.oldest, 1.8f);
    EXPECT_NEAR(spread.farthest, spread.oldest, 0.05f);
    // The modules' share of the rebuild: after an age a, the carried particles have gone a, the pushed ones a^2 at a
    // speed of 2a, turned by 2a.
    const ParticleBuffer& drifting = ComponentOf<ParticleSystem>("Drifting").GetParticles();
    const ParticleBuffer& pushed = ComponentOf<ParticleSystem>("Pushed").GetParticles();
    ASSERT_GE(drifting.GetCount(), 19u);
    ASSERT_GE(pushed.GetCount(), 19u);
    // Their boxes reach as far as a particle can go in its life of 2 s: 2 units carried, 4 pushed.
    EXPECT_GE(ComponentOf<ParticleSystem>("Drifting").GetRunState().boundsMax.x, 2.0f);
    EXPECT_LT(ComponentOf<ParticleSystem>("Drifting").GetRunState().boundsMax.x, 2.5f);
    EXPECT_GE(ComponentOf<ParticleSystem>("Pushed").GetRunState().boundsMax.x, 4.0f);
    EXPECT_LT(ComponentOf<ParticleSystem>("Pushed").GetRunState().boundsMax.x, 4.5f);
    for (std::size_t i = 0; i < drifting.GetCount(); ++i)
    {
        const float age = drifting.totalLife[i] - drifting.remainingLife[i];
        EXPECT_NEAR(drifting.place[i].x, age, 1e-3f) << i;
    }
    for (std::size_t i = 0; i < pushed.GetCount(); ++i)
    {
        const float age = pushed.totalLife[i] - pushed.remainingLife[i];
        EXPECT_NEAR(pushed.place[i].x, age * age, 1e-3f) << i;
        EXPECT_NEAR(pushed.motion[i].x, 2.0f * age, 1e-3f) << i;
        EXPECT_NEAR(pushed.angle[i], 2.0f * age, 1e-3f) << i;
    }

    Step(0.02);
    RenderFrame();
    Save("Replay");
    EXPECT_THAT(ColorAtPoint(0.0f, 0.0f), IsNear(kWhite, 2));
    EXPECT_THAT(ColorAtPoint(1.5f, 0.0f), IsNear(kBlack, 0));
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}

TEST_F(ParticlePlay, RenderersOfOneMaterialShareOneDraw)
{
    LoadScene("Batch");
    StepFrames(2, 0.02);
    for (const char* name : {"Left", "Middle", "Right"})
        EXPECT_GT(ComponentOf<ParticleSystem>(name).GetParticleCount(), 0u) << name;
    const int drawCalls = RenderFrame();
    Save("Batch");
    EXPECT_EQ(drawCalls, 1);
    EXPECT_THAT(ColorAtPoint(-2.0f, 0.0f), IsNear(Rgba{255, 0, 0}, 2));
    EXPECT_THAT(ColorAtPoint(0.0f, 0.0f), IsNear(Rgba{0, 255, 0}, 2));
    EXPECT_THAT(ColorAtPoint(2.0f, 0.0f), IsNear(Rgba{0, 0, 255}, 2));
    EXPECT_THAT(ColorAtPoint(1.0f, 0.0f), IsNear(kBlack, 0));

    // A renderer between them that has no system left draws nothing and does not part the other two.
    DestroyObjectImmediate(&ComponentOf<ParticleSystem>("Middle"));
    EXPECT_EQ(RenderFrame(), 1);
    EXPECT_THAT(ColorAtPoint(-2.0f, 0.0f), IsNear(Rgba{255, 0, 0}, 2));
    EXPECT_THAT(ColorAtPoint(0.0f, 0.0f), IsNear(kBlack, 0));
    EXPECT_THAT(ColorAtPoint(2.0f, 0.0f), IsNear(Rgba{0, 0, 255}, 2));
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}

TEST_F(ParticlePlay, ABatchTakesRenderersWhileTheirParticlesFitOneChunk)
{
    LoadScene("Batch");
    StepFrames(2, 0.02);
    struct Case
    {
        std::array<std::size_t, 3> counts;
        int drawCalls;
        // The particles of the draws that took more than one renderer, and those renderers.
        int sharedParticles;
        int sharedRenderers;
    };
    // The run goes from Right to Left. {100, 3000}, {3000}; then {10}, 6000 alone in chunks of 5333 and 667, {10}; two
    // small ones and a full chunk; a chunk filled to its last particle by two renderers, and the one left over.
    const Case cases[] = {{{3000, 3000, 100}, 2, 3100, 2},
                          {{10, 6000, 10}, 4, 0, 0},
                          {{5333, 1, 1}, 2, 2, 2},
                          {{1, 1, 5332}, 2, 5333, 2}};
    const char* names[] = {"Left", "Middle", "Right"};
    for (const Case& test : cases)
    {
        // Copies of each system's first particle.
        for (std::size_t system = 0; system < 3; ++system)
        {
            ParticleBuffer& particles = ComponentOf<ParticleSystem>(names[system]).GetParticles();
            particles.Resize(test.counts[system]);
            for (std::size_t i = 1; i < test.counts[system]; ++i)
                particles.CopyParticle(i, 0);
        }
        EXPECT_EQ(RenderFrame(), test.drawCalls) << test.counts[0];
        // Each shared draw counts its renderers, two triangles and four vertices a particle.
        const GfxDeviceStats& stats = Device().GetFrameStats();
        EXPECT_EQ(stats.batches > 0, test.sharedParticles > 0) << test.counts[0];
        EXPECT_EQ(stats.batchedDrawCalls, stats.batches * test.sharedRenderers) << test.counts[0];
        EXPECT_EQ(stats.batchedPrimitives, stats.batches * 2 * test.sharedParticles) << test.counts[0];
        EXPECT_EQ(stats.batchedVertices, stats.batches * 4 * test.sharedParticles) << test.counts[0];
    }
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}

// Every particle of every system, as numbers.
std::vector<float> Record(const std::vector<ParticleSystem*>& systems)
{
    std::vector<float> values;
    for (const ParticleSystem* system : systems)
    {
        const ParticleBuffer& particles = system->GetParticles();
        values.push_back(static_cast<float>(particles.GetCount()));
        for (std::size_t i = 0; i < particles.GetCount(); ++i)
        {
            const Vector3f& p = particles.place[i];
            const Vector3f& v = particles.motion[i];
            values.insert(values.end(),
                          {p.x, p.y, p.z, v.x, v.y, v.z, particles.remainingLife[i],
                           static_cast<float>(particles.seed[i]), static_cast<float>(particles.baseColor[i].r)});
        }
    }
    return values;
}

// Named for the thread checks, which run the tests of suites about jobs and threads.
using ParticleJobs = ParticleSceneTest;

TEST_F(ParticleJobs, WorkersStepTheSameParticlesAsTheMainThreadAlone)
{
    struct Scene
    {
        const char* name;
        std::vector<std::string> systems;
    };
    const Scene scenes[] = {{"Busy", {"Busy0", "Busy1", "Busy2", "Busy3", "Busy4", "Busy5"}},
                            {"SubEmitters", {"Parent", "Trail", "Splash", "Puff"}}};
    const auto play = [this](const Scene& scene) {
        // The load steps the level once by the length of its frame: both plays load in a frame of the same length.
        GetTimeManager()->ResetTime();
        LoadScene(scene.name);
        std::vector<ParticleSystem*> systems;
        for (const std::string& name : scene.systems)
            systems.push_back(&ComponentOf<ParticleSystem>(name));
        for (int frame = 0; frame < 80; ++frame)
        {
            // A world-space system whose emitter moves.
            if (scene.name == std::string_view("Busy"))
                Find("Busy1").GetTransform()->SetPosition({-1.5f, 0.05f * static_cast<float>(frame), 0.0f});
            Step(0.033);
        }
        return Record(systems);
    };
    for (const Scene& scene : scenes)
    {
        ASSERT_EQ(GetJobScheduler(), nullptr);
        const std::vector<float> alone = play(scene);
        CreateJobScheduler();
        ASSERT_GT(GetJobScheduler()->GetWorkerCount(), 0);
        const std::vector<float> withWorkers = play(scene);
        DestroyJobScheduler();
        ASSERT_GT(alone.size(), 20u) << scene.name;
        EXPECT_EQ(withWorkers, alone) << scene.name;
    }
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}

TEST_F(ParticlePlay, StoredValuesOutOfAllSenseNeitherHangNorOverrun)
{
    // A hang would meet the test's time limit; an overrun, the sanitisers.
    LoadScene("Broken");
    StepFrames(5, 0.05);
    RenderFrame();
    const ParticleSystem& huge = ComponentOf<ParticleSystem>("HugeRate");
    EXPECT_EQ(huge.GetInitialModule().maxNumParticles, InitialModule::kMaxParticlesCap);
    EXPECT_LE(huge.GetParticleCount(), static_cast<std::size_t>(InitialModule::kMaxParticlesCap));
    EXPECT_EQ(huge.GetEmissionModule().burstCount, 4);
    const ParticleSystem& broken = ComponentOf<ParticleSystem>("NotANumber");
    EXPECT_EQ(broken.GetMainSettings().lengthInSec, 5.0f);
    EXPECT_EQ(broken.GetMainSettings().speed, 1.0f);
    EXPECT_EQ(broken.GetInitialModule().startLifetime.scalar, 1.0f);
    const ParticleSystem& zero = ComponentOf<ParticleSystem>("Zero");
    EXPECT_EQ(zero.GetMainSettings().lengthInSec, 0.1f);
    EXPECT_EQ(zero.GetParticleCount(), 0u);
    EXPECT_LE(ComponentOf<ParticleSystem>("Fast").GetParticleCount(), 2000u);
    // Systems that feed themselves, directly or through each other, are not used as their own sub-emitters.
    for (const char* name : {"SelfFeeding", "CycleA", "CycleB"})
    {
        const ParticleSystem& system = ComponentOf<ParticleSystem>(name);
        EXPECT_FALSE(system.GetRunState().isSubEmitter) << name;
        EXPECT_LE(system.GetParticleCount(), 1000u) << name;
        EXPECT_GT(system.GetParticleCount(), 0u) << name;
    }
}
} // namespace

namespace
{
float LowestY(const ParticleSystem& system)
{
    float lowest = 1e9f;
    const ParticleBuffer& particles = system.GetParticles();
    for (std::size_t i = 0; i < particles.GetCount(); ++i)
        lowest = std::min(lowest, particles.place[i].y);
    return lowest;
}

TEST_F(ParticlePlay, SubEmittersFireAtBirthCollisionAndDeath)
{
    LoadScene("SubEmitters");
    const ParticleSystem& parent = ComponentOf<ParticleSystem>("Parent");
    const ParticleSystem& trail = ComponentOf<ParticleSystem>("Trail");
    const ParticleSystem& sparks = ComponentOf<ParticleSystem>("Sparks");
    const ParticleSystem& splash = ComponentOf<ParticleSystem>("Splash");
    const ParticleSystem& puff = ComponentOf<ParticleSystem>("Puff");

    // Half a second in: falling, with a trail of about ten behind it and twice as many sparks from the second birth
    // sub-emitter.
    StepFrames(25, 0.02);
    ASSERT_EQ(parent.GetParticleCount(), 1u);
    EXPECT_NEAR(parent.GetParticles().place[0].y, 0.0f, 0.1f);
    EXPECT_GE(trail.GetParticleCount(), 8u);
    EXPECT_LE(trail.GetParticleCount(), 11u);
    EXPECT_GE(sparks.GetParticleCount(), 18u);
    EXPECT_LE(sparks.GetParticleCount(), 21u);
    EXPECT_TRUE(trail.GetRunState().isSubEmitter);
    EXPECT_EQ(splash.GetParticleCount(), 0u);
    EXPECT_EQ(puff.GetParticleCount(), 0u);

    // Past the floor: bounced back up, with the splash where it hit.
    StepFrames(35, 0.02);
    ASSERT_EQ(parent.GetParticleCount(), 1u);
    EXPECT_GT(parent.GetParticles().place[0].y, -1.0f);
    EXPECT_EQ(splash.GetParticleCount(), 5u);
    EXPECT_NEAR(LowestY(splash), -1.0f, 0.1f);
    EXPECT_EQ(puff.GetParticleCount(), 0u);
    RenderFrame();
    Save("SubEmitters");
    EXPECT_THAT(ColorAtPoint(0.0f, 0.5f), IsNear(Rgba{0, 255, 0}, 2));
    // The splash is wider than the trail it lies under.
    EXPECT_THAT(ColorAtPoint(0.22f, -1.0f), IsNear(Rgba{0, 0, 255}, 2));

    // Dead after a second and a half, where the puff now is; the trail stops growing.
    StepFrames(20, 0.02);
    EXPECT_EQ(parent.GetParticleCount(), 0u);
    EXPECT_EQ(puff.GetParticleCount(), 7u);
    EXPECT_NEAR(LowestY(puff), 0.0f, 0.15f);
    const std::size_t trailAtDeath = trail.GetParticleCount();
    StepFrames(10, 0.02);
    EXPECT_EQ(trail.GetParticleCount(), trailAtDeath);
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}
} // namespace

namespace
{
TEST_F(ParticlePlay, WorldCollisionSharesTheFramesRaycastBudget)
{
    LoadScene("Budget");
    const ParticleSystem& few = ComponentOf<ParticleSystem>("Few");
    const ParticleSystem& many = ComponentOf<ParticleSystem>("Many");
    const ParticleSystem& sparse = ComponentOf<ParticleSystem>("Sparse");
    const ParticleSystem& dense = ComponentOf<ParticleSystem>("Dense");
    const ParticleSystem& planes = ComponentOf<ParticleSystem>("Planes");
    const ParticleSystem& off = ComponentOf<ParticleSystem>("Off");
    // Frame 1, the load's own step, emits; from frame 2 on the shares are handed out by the particle counts.
    for (int frame = 2; frame <= 11; ++frame)
    {
        Step(0.02);
        const bool sparseFrame = frame % 5 == 0;
        EXPECT_EQ(sparse.GetRaycastBudget(), sparseFrame ? 5 : 0) << frame;
        // 256 / 2 = 128 each, the ten left over by the small system go to the large one; with three sharers, 85 each.
        EXPECT_EQ(few.GetRaycastBudget(), 10) << frame;
        EXPECT_EQ(many.GetRaycastBudget(), sparseFrame ? 241 : 246) << frame;
        // Quality 0 raycasts every particle, and takes nothing from the others' shares.
        EXPECT_EQ(dense.GetRaycastBudget(), 300) << frame;
        EXPECT_EQ(planes.GetRaycastBudget(), 0) << frame;
        EXPECT_EQ(off.GetRaycastBudget(), 0) << frame;
    }
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}

TEST_F(ParticlePlay, AFrameShorterThanATenthOfAMillisecondStepsNoSystem)
{
    LoadScene("Budget");
    const ParticleSystem& few = ComponentOf<ParticleSystem>("Few");
    ASSERT_EQ(few.GetParticleCount(), 10u);
    const float life = few.GetParticles().remainingLife[0];
    Step(0.00009);
    EXPECT_EQ(few.GetParticles().remainingLife[0], life);
    Step(0.0002);
    EXPECT_NEAR(few.GetParticles().remainingLife[0], life - 0.0002f, 2e-5f);
}

TEST_F(ParticlePlay, AnEmitterThatMovesWithItsTransformTravelsNoDistanceToEmitBy)
{
    LoadScene("Distance");
    ParticleSystem& world = ComponentOf<ParticleSystem>("World");
    ParticleSystem& local = ComponentOf<ParticleSystem>("Local");
    Step(0.02);
    for (ParticleSystem* system : {&world, &local})
        system->GetGameObject()->GetTransform()->SetPosition(Vector3f(1.05f, 0.0f, 0.0f));
    Step(0.02);
    // Ten a unit over the 1.05 units moved in world space; none in the transform's own space.
    EXPECT_EQ(world.GetParticleCount(), 10u);
    EXPECT_EQ(local.GetParticleCount(), 0u);
}
} // namespace
