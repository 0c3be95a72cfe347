// The systems a system drives as sub-emitters, and the feeding of birth sub-emitters from living particles.
#include "Assets/Files/PathNamePersistentManager.h"
#include "Core/Files/PathName.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Transform.h"
#include "Particles/Modules/SubModule.h"
#include "Particles/Modules/VelocityModule.h"
#include "Particles/ParticleClasses.h"
#include "Particles/ParticleSystem.h"
#include "Tests/Particles/Modules/ModuleTestParticles.h"
#include "Tests/Support/GameManagersTest.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/Builder/OutputFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace
{
class SubModuleTest : public GameManagersTest
{
protected:
    void RegisterTestClasses() override { RegisterParticleClasses(); }

    ParticleSystem& MakeSystem()
    {
        GameObject& gameObject = CreateGameObjectWithTransform("System");
        return *static_cast<ParticleSystem*>(AddComponent(gameObject, ClassID::ParticleSystem));
    }

    // No shape; particles that live `lifetime` seconds, `rate` of them a second, and a burst of `burst` at the start.
    static void SetEmission(ParticleSystem& system, float lifetime, float rate, std::uint32_t burst = 0)
    {
        system.GetShapeModule().enabled = false;
        system.GetInitialModule().startLifetime.scalar = lifetime;
        EmissionModule& emission = system.GetEmissionModule();
        emission.rate.scalar = rate;
        if (burst > 0)
        {
            emission.burstCount = 1;
            emission.burstTimes[0] = 0.0f;
            emission.burstCounts[0] = burst;
        }
    }

    // The particles of `parent` feed `sub` through the sub-emitter slot `slot`.
    static void Feed(ParticleSystem& parent, int slot, ParticleSystem& sub)
    {
        parent.GetSubModule().enabled = true;
        parent.GetSubModule().references[slot] = PPtr<ParticleSystem>(&sub);
    }

    // A system on a game object placed at `position` and turned by `rotation` before the system wakes.
    ParticleSystem& MakeSystemAt(const Vector3f& position, const Quaternionf& rotation)
    {
        GameObject& gameObject = CreateGameObjectWithTransform("Placed");
        gameObject.GetTransform()->SetPositionAndRotation(position, rotation);
        return *static_cast<ParticleSystem*>(AddComponent(gameObject, ClassID::ParticleSystem));
    }

    // A death record of the parent's first death slot, as a job step queues it: `count` particles of which `spread`
    // are spread over a step of 0.1 s.
    static PendingSubEmission DeathRecord(std::uint32_t count, std::uint32_t spread, float interval, float phase)
    {
        PendingSubEmission record;
        record.kind = kSubEmitterDeath;
        record.slot = 0;
        record.count = count;
        record.spread = spread;
        record.interval = interval;
        record.phase = phase;
        record.step = 0.1f;
        return record;
    }

    // The records carried out by the parent's end of update.
    static void CarryOut(ParticleSystem& parent, std::initializer_list<PendingSubEmission> records)
    {
        for (const PendingSubEmission& record : records)
            parent.GetRunState().pendingSubEmissions.push_back(record);
        parent.EndUpdate();
    }

    // A parent whose one particle, born at once and moving at 5 a second along the parent's axis, dies after `life`
    // seconds and leaves a burst of `count` still particles in `sub`, which is idle until then.
    ParticleSystem& MakeDyingParent(ParticleSystem& sub, float life, std::uint32_t count)
    {
        ParticleSystem& parent = MakeSystem();
        SetEmission(parent, life, 0.0f, 1);
        Feed(parent, 4, sub);
        SetEmission(sub, 5.0f, 0.0f, count);
        sub.GetRunState().emissionOff = true;
        sub.Clear(false);
        return parent;
    }
};

TEST_F(SubModuleTest, ReferencesResolveInFieldOrderSkippingTheUnset)
{
    ParticleSystem& parent = MakeSystem();
    ParticleSystem& birth = MakeSystem();
    ParticleSystem& death = MakeSystem();
    SubModule& module = parent.GetSubModule();
    module.enabled = true;
    module.references[1] = PPtr<ParticleSystem>(&birth);
    module.references[2] = PPtr<ParticleSystem>(InstanceID{987654});
    module.references[5] = PPtr<ParticleSystem>(&death);

    SubEmitterList list;
    EXPECT_EQ(module.GetBirthSubEmitters(list), 1);
    EXPECT_EQ(list[0], &birth);
    EXPECT_EQ(list[1], nullptr);
    EXPECT_EQ(module.GetCollisionSubEmitters(list), 0);
    EXPECT_EQ(module.GetDeathSubEmitters(list), 1);
    EXPECT_EQ(list[0], &death);
    // The list of all is cleared first: nothing of what it held stays behind the two found.
    SubEmitterList6 all;
    all.fill(&parent);
    EXPECT_EQ(module.GetAllSubEmitters(all), 2);
    EXPECT_EQ(all[1], &death);
    EXPECT_EQ(all[2], nullptr);
    EXPECT_EQ(all[5], nullptr);
    EXPECT_EQ(module.CountSubEmitters(kSubEmitterBirth), 1);
    EXPECT_EQ(module.CountSubEmitters(kSubEmitterCollision), 0);
    EXPECT_EQ(module.CountSubEmitters(kSubEmitterDeath), 1);
    EXPECT_EQ(module.CountSubEmitters(3), 0);
    EXPECT_EQ(module.CountSubEmitters(-1), 0);
}

TEST_F(SubModuleTest, ParticlesKeepOneBirthTimerForEachBirthSubEmitterThatResolves)
{
    ParticleSystem& parent = MakeSystem();
    ParticleSystem& sub = MakeSystem();
    SetEmission(parent, 1.0f, 0.0f, 2);
    SetEmission(sub, 1.0f, 0.0f);
    // Only the second birth reference is set.
    Feed(parent, 1, sub);
    parent.StepNow(0.02f, true, false);
    ASSERT_EQ(parent.GetParticleCount(), 2u);
    EXPECT_EQ(parent.GetParticles().GetBirthTimerCount(), 1);
}

// A system stored in a file and not in memory yet is loaded from it when a parent resolves its reference, and takes
// the dying particle's burst.
TEST_F(SubModuleTest, AReferenceToAStoredSystemNotInMemoryLoadsItFromItsFile)
{
    TemporaryFolder folder;
    SetBaseFolder(folder.Path());
    std::optional<PathNamePersistentManager> storage(std::in_place);
    const std::string path = folder.Path("sub.assets");
    {
        GameObject& gameObject = CreateGameObjectWithTransform("Stored");
        auto& system = *static_cast<ParticleSystem*>(AddComponent(gameObject, ClassID::ParticleSystem));
        SetEmission(system, 5.0f, 0.0f, 3);
        OutputFile file(path);
        file.Append(std::vector<Object*>{&gameObject, gameObject.GetTransform(), &system});
        const Bytes bytes = file.Write();
        folder.Write("sub.assets", std::string(bytes.begin(), bytes.end()));
        DestroyObjectImmediate(&gameObject);
    }
    const InstanceID stored = GetPersistentManager().InstanceIDForPathAndPathID(path, 3);
    ASSERT_EQ(PPtr<ParticleSystem>(stored).GetIfLoaded(), nullptr);

    ParticleSystem& parent = MakeSystem();
    SetEmission(parent, 0.05f, 0.0f, 1);
    parent.GetSubModule().enabled = true;
    parent.GetSubModule().references[5] = PPtr<ParticleSystem>(stored);
    SubEmitterList list;
    ASSERT_EQ(parent.GetSubModule().GetDeathSubEmitters(list), 1);
    ASSERT_EQ(list[0]->GetInstanceID(), stored);
    parent.Simulate(0.1f, false);
    list[0]->StepNow(0.02f, true, false);
    EXPECT_EQ(list[0]->GetParticleCount(), 3u);

    DestroyAllObjects();
    storage.reset();
    SetBaseFolder("");
}

TEST_F(SubModuleTest, AReferenceThatLeadsBackToItsOwnSystemIsSkipped)
{
    ParticleSystem& first = MakeSystem();
    ParticleSystem& second = MakeSystem();
    ParticleSystem& third = MakeSystem();
    first.GetSubModule().enabled = true;
    first.GetSubModule().references[0] = PPtr<ParticleSystem>(&first);
    first.GetSubModule().references[1] = PPtr<ParticleSystem>(&second);
    first.GetSubModule().references[4] = PPtr<ParticleSystem>(&third);
    second.GetSubModule().references[4] = PPtr<ParticleSystem>(&first);
    SubEmitterList list;
    // While the second system drives nothing, only the self-reference feeds itself.
    EXPECT_EQ(first.GetSubModule().GetBirthSubEmitters(list), 1);
    EXPECT_EQ(list[0], &second);
    second.GetSubModule().enabled = true;
    EXPECT_EQ(first.GetSubModule().GetBirthSubEmitters(list), 0);
    EXPECT_EQ(first.GetSubModule().GetDeathSubEmitters(list), 1);
    EXPECT_EQ(second.GetSubModule().GetDeathSubEmitters(list), 0);
}

TEST_F(SubModuleTest, BirthSubEmittersAreFedFromTheirStartDelayForTheirDuration)
{
    ParticleSystem& parent = MakeSystem();
    ParticleSystem& child = MakeSystem();
    ParticleRunState& state = parent.GetRunState();
    SubEmitterSlot slot;
    // Six particles a second: 0.6 of a particle for each step of 0.1 s.
    slot.emission.rate.scalar = 6.0f;
    slot.startDelay = 0.5f;
    slot.duration = 1.0f;
    slot.system = &child;
    state.birthSlots.push_back(slot);
    // As in a job step: what is emitted waits in the queue.
    state.deferSubEmissions = true;
    state.pendingCapacity = 8;

    ParticleBuffer particles;
    particles.SetBirthTimerCount(1);
    for (const float age : {0.3f, 0.65f, 1.45f, 1.7f})
        AddTestParticle(particles, {.age = age / 4.0f, .life = 4.0f});
    SubModule module;
    module.EmitFromLivingParticles(parent, parent.GetMainSettings(), state, particles, 0, 4, 0.1f);
    // Fed at 0.55 s and 1.35 s of age at the step's start; not yet at 0.2 s, no more at 1.6 s.
    EXPECT_EQ(particles.birthTimers[0][0], 0.0f);
    EXPECT_NEAR(particles.birthTimers[0][1], 0.6f, 1e-5f);
    EXPECT_NEAR(particles.birthTimers[0][2], 0.6f, 1e-5f);
    EXPECT_EQ(particles.birthTimers[0][3], 0.0f);
    EXPECT_TRUE(state.pendingSubEmissions.empty());
    module.EmitFromLivingParticles(parent, parent.GetMainSettings(), state, particles, 0, 4, 0.1f);
    // The next step makes one particle for each of the two fed parents.
    EXPECT_NEAR(particles.birthTimers[0][1], 0.2f, 1e-5f);
    ASSERT_EQ(state.pendingSubEmissions.size(), 2u);
    EXPECT_EQ(state.pendingSubEmissions[0].count, 1u);
    EXPECT_EQ(state.pendingSubEmissions[0].kind, kSubEmitterBirth);
    // Over the sub system's 0.05 s to 0.15 s, with the 0.6 carried from the step before: one particle, spread over
    // the step, 0.2 left and 1 / 0.6 between particles.
    EXPECT_NEAR(state.pendingSubEmissions[0].start, 0.15f, 1e-5f);
    EXPECT_EQ(state.pendingSubEmissions[0].step, 0.1f);
    EXPECT_EQ(state.pendingSubEmissions[0].spread, 1u);
    EXPECT_NEAR(state.pendingSubEmissions[0].interval, 1.0f / 0.6f, 1e-4f);
    EXPECT_NEAR(state.pendingSubEmissions[0].phase, 0.2f, 1e-5f);
}
TEST_F(SubModuleTest, AParentPlaysItsBirthSubSystemsTimelineFromTheStartDelay)
{
    // The sub system bursts 2 particles at 0.4 s of its own time and gives 4 a second from a rate, for 1 s; it
    // starts 0.4 s into the parent particle's life. Steps of a quarter second take a parent of life 4 from birth.
    ParticleSystem& parent = MakeSystem();
    ParticleSystem& child = MakeSystem();
    ParticleRunState& state = parent.GetRunState();
    SubEmitterSlot slot;
    slot.emission.rate.scalar = 4.0f;
    slot.emission.burstCount = 1;
    slot.emission.burstTimes[0] = 0.4f;
    slot.emission.burstCounts[0] = 2;
    slot.startDelay = 0.4f;
    slot.duration = 1.0f;
    slot.system = &child;
    state.birthSlots.push_back(slot);
    state.deferSubEmissions = true;
    state.pendingCapacity = 8;

    ParticleBuffer particles;
    particles.SetBirthTimerCount(1);
    AddTestParticle(particles, {.life = 4.0f});
    constexpr float kStep = 0.25f;
    std::vector<std::uint32_t> counts;
    for (int step = 0; step < 10; ++step)
    {
        particles.remainingLife[0] -= kStep;
        state.pendingSubEmissions.clear();
        SubModule().EmitFromLivingParticles(parent, parent.GetMainSettings(), state, particles, 0, 1, kStep);
        std::uint32_t count = 0;
        for (const PendingSubEmission& record : state.pendingSubEmissions)
            count += record.count;
        counts.push_back(count);
    }
    // The sub system's time at each step's start: -0.4, -0.15, 0.1, 0.35 (with the burst), 0.6, 0.85 (whose step ends
    // at the sub system's 1 s: 0.6 of a particle, kept), 1.1 and on: nothing.
    EXPECT_EQ(counts, (std::vector<std::uint32_t>{0, 0, 1, 3, 1, 0, 0, 0, 0, 0}));
    EXPECT_NEAR(particles.birthTimers[0][0], 0.6f, 1e-5f);
}

TEST_F(SubModuleTest, AParticleBornWithinAStepFeedsItsBirthSubSystemForTheRestOfThatStep)
{
    // Ten parents in a step of 0.1 s, born evenly through it: by its end they have lived 0.45 s to 0.5 s together, and
    // each has fed a sub system of 1000 particles a second for as long as it has lived.
    ParticleSystem& parent = MakeSystem();
    ParticleSystem& sub = MakeSystem();
    SetEmission(parent, 5.0f, 100.0f);
    Feed(parent, 0, sub);
    SetEmission(sub, 5.0f, 1000.0f);
    parent.StepNow(0.1f, false, false);
    ASSERT_EQ(parent.GetParticleCount(), 10u);
    sub.StepNow(0.001f, false, false);
    EXPECT_GE(sub.GetParticleCount(), 440u);
    EXPECT_LE(sub.GetParticleCount(), 505u);
}

// A parent particle that lives 3 s feeds a sub system of 1 s and 10 particles a second: for that second, or, when the
// sub system loops, for the particle's whole life.
TEST_F(SubModuleTest, ALoopingBirthSubSystemIsFedForTheParentParticlesWholeLife)
{
    for (const bool looping : {false, true})
    {
        ParticleSystem& parent = MakeSystem();
        ParticleSystem& sub = MakeSystem();
        SetEmission(parent, 3.0f, 0.0f, 1);
        Feed(parent, 0, sub);
        SetEmission(sub, 10.0f, 10.0f);
        sub.GetMainSettings().looping = looping;
        sub.GetMainSettings().lengthInSec = 1.0f;
        parent.Simulate(2.5f, false);
        ASSERT_EQ(parent.GetParticleCount(), 1u) << looping;
        sub.StepNow(0.02f, true, false);
        const std::size_t expected = looping ? 25u : 10u;
        EXPECT_GE(sub.GetParticleCount(), expected - 1) << looping;
        EXPECT_LE(sub.GetParticleCount(), expected + 1) << looping;
    }
}

TEST_F(SubModuleTest, ParticlesWaitingForAnIdleSubSystemKeepItPlayingUntilItStepsThem)
{
    ParticleSystem& parent = MakeSystem();
    ParticleSystem& sub = MakeSystem();
    // Twenty particles a second that live 0.1 s; each leaves the sub system's burst of three when it dies.
    SetEmission(parent, 0.1f, 20.0f);
    Feed(parent, 4, sub);
    SetEmission(sub, 5.0f, 0.0f, 3);

    // Stepped on the main thread, as when a system is prewarmed or replayed: the sub system's particles wait in its
    // side buffer for its next step.
    parent.Simulate(0.5f, false);
    ASSERT_EQ(sub.GetParticleCount(), 0u);
    ASSERT_TRUE(sub.GetRunState().isRunning);

    // The end of a frame without steps (a paused game, or a system played after the frame's steps began).
    ParticleSystem::EndUpdateAll();
    const auto listed = ParticleSystem::GetActiveList();
    EXPECT_NE(std::find(listed.begin(), listed.end(), &sub), listed.end());
    EXPECT_TRUE(sub.GetRunState().isRunning);
    sub.StepNow(0.02f, true, false);
    EXPECT_GE(sub.GetParticleCount(), 3u);
    EXPECT_EQ(sub.GetParticleCount() % 3, 0u);
}

TEST_F(SubModuleTest, AnIdleSubSystemWakesDrivenAndSendsItsParticlesAlongTheDyingParticlesPath)
{
    ParticleSystem& sub = MakeSystem();
    sub.GetInitialModule().startSpeed.scalar = 1.0f;
    ParticleSystem& parent = MakeDyingParent(sub, 0.05f, 2);
    // The parent faces world +x: its particle flies that way, and so do the particles it leaves.
    parent.GetGameObject()->GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f::kYAxis, kPi / 2.0f));
    ASSERT_FALSE(sub.IsListed());
    parent.Simulate(0.1f, false);
    ASSERT_EQ(parent.GetParticleCount(), 0u);
    EXPECT_TRUE(sub.IsListed());
    EXPECT_TRUE(sub.GetRunState().isRunning);
    EXPECT_TRUE(sub.GetRunState().emissionOff);
    sub.StepNow(0.02f, true, false);
    ASSERT_EQ(sub.GetParticleCount(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_NEAR(sub.GetParticles().motion[i].x, 1.0f, 1e-4f) << i;
        EXPECT_NEAR(sub.GetParticles().motion[i].z, 0.0f, 1e-4f) << i;
        // A burst is not spread over the emission's short step: both are born at its end.
        EXPECT_EQ(sub.GetParticles().remainingLife[i], sub.GetParticles().remainingLife[0]) << i;
    }
}

TEST_F(SubModuleTest, TheLeftParticlesFollowTheDyingParticlesWholeVelocity)
{
    // The parent's particle flies along z and the velocity module pushes it along x as fast: the particles it leaves
    // fly between the two.
    ParticleSystem& sub = MakeSystem();
    sub.GetInitialModule().startSpeed.scalar = 1.0f;
    ParticleSystem& parent = MakeDyingParent(sub, 0.05f, 2);
    VelocityModule& push = parent.GetVelocityModule();
    push.enabled = true;
    push.x.scalar = parent.GetInitialModule().startSpeed.scalar;
    push.y.scalar = 0.0f;
    push.z.scalar = 0.0f;
    parent.Simulate(0.1f, false);
    ASSERT_EQ(parent.GetParticleCount(), 0u);
    sub.StepNow(0.02f, true, false);
    ASSERT_EQ(sub.GetParticleCount(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_NEAR(sub.GetParticles().motion[i].x, std::sqrt(0.5f), 1e-4f) << i;
        EXPECT_NEAR(sub.GetParticles().motion[i].z, std::sqrt(0.5f), 1e-4f) << i;
    }
}

// A sub system whose game object is inactive may still be handed particles; the next frame drops it from the systems
// that step, and its particles wait unaged.
TEST_F(SubModuleTest, ASubSystemOfAnInactiveObjectLeavesTheListAtTheNextFrameUnstepped)
{
    ParticleSystem& sub = MakeSystem();
    sub.GetInitialModule().startSpeed.scalar = 0.0f;
    ParticleSystem& parent = MakeDyingParent(sub, 0.05f, 2);
    sub.GetGameObject()->Deactivate();
    parent.Simulate(0.1f, false);
    ASSERT_EQ(parent.GetParticleCount(), 0u);
    ASSERT_TRUE(sub.IsListed());
    RunOpeningFrames();
    BeginFrameAfter(0.1);
    ParticleSystem::BeginUpdateAll();
    ParticleSystem::EndUpdateAll();
    EXPECT_FALSE(sub.IsListed());
    EXPECT_EQ(sub.GetRunState().cycleTime, 0.0f);
}

TEST_F(SubModuleTest, SubEmissionsQueuedInAFramesStepCatchUpWithTheTimeSinceTheParentDied)
{
    ParticleSystem& sub = MakeSystem();
    sub.GetInitialModule().startSpeed.scalar = 0.0f;
    ParticleSystem& parent = MakeDyingParent(sub, 0.05f, 3);
    RunOpeningFrames();
    parent.Play();
    // One frame of 0.25 s: the parent dies 0.05 s in; its sub particles come at the end of the frame, aged by the
    // 0.2 s since, in whole fixed steps of 0.02 s.
    BeginFrameAfter(0.25);
    ParticleSystem::BeginUpdateAll();
    ParticleSystem::EndUpdateAll();
    ASSERT_EQ(parent.GetParticleCount(), 0u);
    ASSERT_EQ(sub.GetParticleCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        const float age = sub.GetParticles().totalLife[i] - sub.GetParticles().remainingLife[i];
        EXPECT_GT(age, 0.15f) << i;
        EXPECT_LE(age, 0.2f + 1e-4f) << i;
    }
}

// A job step sets up one slot for each sub system that resolves, from that system's settings, and marks each as
// driven; its queue holds the step's estimated particles for every slot, but never more than 1024 records.
TEST_F(SubModuleTest, AJobStepSetsUpASlotForEachSubSystemAndSizesItsQueueByTheStepsEstimate)
{
    ParticleSystem& parent = MakeSystem();
    ParticleSystem& birth = MakeSystem();
    ParticleSystem& collision = MakeSystem();
    ParticleSystem& death = MakeSystem();
    SetEmission(parent, 5.0f, 0.0f, 3);
    for (ParticleSystem* sub : {&birth, &collision, &death})
        SetEmission(*sub, 2.5f, 7.0f);
    birth.GetMainSettings().startDelay = 0.3f;
    birth.GetMainSettings().looping = false;
    birth.GetMainSettings().lengthInSec = 4.0f;
    Feed(parent, 0, birth);
    Feed(parent, 2, collision);
    Feed(parent, 4, death);
    parent.StepNow(0.02f, true, false);
    ASSERT_EQ(parent.GetParticleCount(), 3u);
    for (ParticleSystem* sub : {&birth, &collision, &death})
    {
        EXPECT_TRUE(sub->GetRunState().emissionOff);
        EXPECT_TRUE(sub->GetRunState().procedureBlocked);
        EXPECT_TRUE(sub->GetRunState().isSubEmitter);
    }

    ParticleRunState& state = parent.GetRunState();
    parent.GetEmissionModule().rate.scalar = 110.0f;
    state.deferSubEmissions = true;
    parent.BeginUpdate(0.03f, false);
    ASSERT_EQ(state.birthSlots.size(), 1u);
    ASSERT_EQ(state.collisionSlots.size(), 1u);
    ASSERT_EQ(state.deathSlots.size(), 1u);
    EXPECT_EQ(state.birthSlots[0].system, &birth);
    EXPECT_EQ(state.birthSlots[0].startLifetime, 2.5f);
    EXPECT_EQ(state.birthSlots[0].startDelay, 0.3f);
    EXPECT_EQ(state.birthSlots[0].duration, 4.0f);
    EXPECT_EQ(state.collisionSlots[0].system, &collision);
    EXPECT_EQ(state.deathSlots[0].system, &death);
    for (const SubEmitterSlot* slot : {&state.collisionSlots[0], &state.deathSlots[0]})
    {
        EXPECT_EQ(slot->emission.rate.scalar, 7.0f);
        EXPECT_EQ(slot->startLifetime, 0.0f) << "a birth slot's alone";
        EXPECT_EQ(slot->startDelay, 0.0f);
        EXPECT_EQ(slot->duration, 0.0f);
    }
    // One sub-step of 0.03 s makes 3 of the 3.3 particles due: 6 then, 6 in all, and 5 to spare, for each of the
    // three slots.
    EXPECT_EQ(state.pendingCapacity, 3u * (6u + 6u + 5u));
    parent.EndUpdate();
    EXPECT_EQ(state.pendingCapacity, 0u);
    EXPECT_TRUE(state.deathSlots.empty());

    parent.GetEmissionModule().rate.scalar = 1e6f;
    state.deferSubEmissions = true;
    parent.BeginUpdate(0.03f, false);
    EXPECT_EQ(state.pendingCapacity, ParticleSystem::kMaxPendingSubEmissions);
    parent.EndUpdate();

    parent.GetSubModule().enabled = false;
    state.deferSubEmissions = true;
    parent.BeginUpdate(0.03f, false);
    EXPECT_TRUE(state.birthSlots.empty()) << "a module that is off drives nothing";
    EXPECT_TRUE(state.deathSlots.empty());
    EXPECT_EQ(state.pendingCapacity, 0u);
    parent.EndUpdate();
}

// A particle dying in a job step queues a record for each death sub system whose bursts at time 0 give particles
// (a rate of 100 a second gives none in the ten-thousandth of a second counted); the end of the update carries the
// record out into the sub system's own buffer and starts the idle system as driven. A full queue drops the rest.
TEST_F(SubModuleTest, ADeathInAJobStepQueuesTheBurstAtTimeZeroForTheEndOfTheUpdate)
{
    ParticleSystem& rateOnly = MakeSystem();
    ParticleSystem& bursting = MakeSystem();
    SetEmission(rateOnly, 5.0f, 100.0f);
    SetEmission(bursting, 5.0f, 100.0f, 2);
    bursting.GetRunState().emissionOff = true;
    bursting.Clear(false);
    ParticleSystem& parent = MakeSystem();
    SetEmission(parent, 0.05f, 0.0f, 1);
    Feed(parent, 4, rateOnly);
    Feed(parent, 5, bursting);
    parent.StepNow(0.02f, true, false);
    ASSERT_EQ(parent.GetParticleCount(), 1u);
    ASSERT_FALSE(bursting.IsListed());

    ParticleRunState& state = parent.GetRunState();
    state.deferSubEmissions = true;
    parent.BeginUpdate(0.1f, false);
    parent.Update(0.1f, false, false, 0);
    ASSERT_EQ(parent.GetParticleCount(), 0u);
    ASSERT_EQ(state.pendingSubEmissions.size(), 1u);
    const PendingSubEmission& record = state.pendingSubEmissions[0];
    EXPECT_EQ(record.kind, kSubEmitterDeath);
    EXPECT_EQ(record.slot, 1);
    EXPECT_EQ(record.count, 2u);
    EXPECT_EQ(record.spread, 0u) << "a burst is not spread";
    EXPECT_EQ(record.step, 1e-4f);
    EXPECT_EQ(record.start, 1e-4f);
    EXPECT_NEAR(record.interval, 100.0f, 1e-2f) << "a hundredth of a particle counted";
    EXPECT_NEAR(record.phase, 0.01f, 1e-5f);
    EXPECT_EQ(bursting.GetParticleCount(), 0u) << "nothing reaches another system during the step";
    EXPECT_FALSE(bursting.IsListed());
    parent.EndUpdate();
    EXPECT_TRUE(state.pendingSubEmissions.empty());
    EXPECT_EQ(bursting.GetParticleCount(), 2u) << "into its own buffer";
    EXPECT_EQ(rateOnly.GetParticleCount(), 0u);
    EXPECT_TRUE(bursting.IsListed());
    EXPECT_TRUE(bursting.GetRunState().isRunning);
    EXPECT_TRUE(bursting.GetRunState().emissionOff);

    // Three deaths in a step whose queue holds two records.
    ParticleSystem& crowd = MakeSystem();
    SetEmission(crowd, 0.05f, 0.0f, 3);
    Feed(crowd, 4, bursting);
    crowd.StepNow(0.02f, true, false);
    ASSERT_EQ(crowd.GetParticleCount(), 3u);
    crowd.GetRunState().deferSubEmissions = true;
    crowd.BeginUpdate(0.1f, false);
    crowd.GetRunState().pendingCapacity = 2;
    crowd.Update(0.1f, false, false, 0);
    EXPECT_EQ(crowd.GetRunState().pendingSubEmissions.size(), 2u);
    crowd.EndUpdate();
}

// A record carried out gives its count, up to the sub system's cap, along its velocity from its place; those spread
// over the record's step are pre-stepped by their share of it, (k + phase) x interval and never more than all of it.
TEST_F(SubModuleTest, ARecordCarriedOutEmitsAlongItsVelocityPreSteppedByItsShareOfItsStep)
{
    ParticleSystem& sub = MakeSystem();
    SetEmission(sub, 5.0f, 0.0f);
    sub.GetInitialModule().startSpeed.scalar = 1.0f;
    sub.GetInitialModule().maxNumParticles = 5;
    ParticleSystem& parent = MakeSystem();
    Feed(parent, 4, sub);
    PendingSubEmission spread = DeathRecord(4, 4, 0.25f, 0.5f);
    spread.position = Vector3f(1.0f, 2.0f, 3.0f);
    spread.velocity = Vector3f(0.0f, 0.0f, 4.0f);
    PendingSubEmission late = DeathRecord(3, 1, 1.0f, 1.5f);
    late.position = spread.position;
    late.velocity = spread.velocity;
    CarryOut(parent, {spread, late});
    ASSERT_EQ(sub.GetParticleCount(), 5u) << "four, then one of three under the cap of five";
    const ParticleBuffer& particles = sub.GetParticles();
    const float shares[] = {0.125f, 0.375f, 0.625f, 0.875f, 1.0f};
    for (std::size_t i = 0; i < 5; ++i)
    {
        const float age = particles.totalLife[i] - particles.remainingLife[i];
        EXPECT_NEAR(age, shares[i] * 0.1f, 1e-6f) << i;
        EXPECT_NEAR(particles.motion[i].z, 1.0f, 1e-5f) << i << ": along the velocity at the start speed";
        EXPECT_NEAR(particles.place[i].x, 1.0f, 1e-5f) << i;
        // Back where the parent particle was at the birth, moving at 4, then on by the particle's own motion.
        EXPECT_NEAR(particles.place[i].z, 3.0f - 4.0f * age + age, 1e-5f) << i;
    }
    EXPECT_TRUE(sub.GetRunState().emissionOff);

    // A system already playing on its own keeps its emission, and its own particles are not caught up with a
    // record's age: only the new ones are, in whole fixed steps.
    ParticleSystem& playing = MakeSystem();
    SetEmission(playing, 5.0f, 0.0f, 1);
    playing.StepNow(0.02f, true, false);
    ASSERT_EQ(playing.GetParticleCount(), 1u);
    const float ownLife = playing.GetParticles().remainingLife[0];
    ASSERT_FALSE(playing.GetRunState().emissionOff);
    ParticleSystem& other = MakeSystem();
    Feed(other, 4, playing);
    PendingSubEmission aged = DeathRecord(1, 0, 1.0f, 0.0f);
    aged.age = 0.05f;
    CarryOut(other, {aged});
    ASSERT_EQ(playing.GetParticleCount(), 2u);
    EXPECT_FALSE(playing.GetRunState().emissionOff);
    EXPECT_EQ(playing.GetParticles().remainingLife[0], ownLife);
    EXPECT_NEAR(playing.GetParticles().totalLife[1] - playing.GetParticles().remainingLife[1],
                2.0f * ParticleSystem::kDefaultFixedStep, 1e-5f);
}

// The sub system's frame looks along the record's velocity with z, or y when the velocity runs along z, as its up;
// a sub system in local space takes the frame and the velocity into its own space. A looping sub system emits at the
// record's time wrapped into its cycle.
TEST_F(SubModuleTest, ARecordsFrameLooksAlongItsVelocityInTheSubSystemsOwnSpace)
{
    // A box that is a line along the frame's x: from a velocity along world x, with z as up, that is world y.
    ParticleSystem& lined = MakeSystem();
    SetEmission(lined, 5.0f, 0.0f);
    lined.GetShapeModule().enabled = true;
    lined.GetShapeModule().type = ShapeModule::kBox;
    lined.GetShapeModule().boxX = 2.0f;
    lined.GetShapeModule().boxY = 0.0f;
    lined.GetShapeModule().boxZ = 0.0f;
    lined.GetInitialModule().startSpeed.scalar = 0.0f;
    ParticleSystem& parent = MakeSystem();
    Feed(parent, 4, lined);
    PendingSubEmission along = DeathRecord(6, 0, 1.0f, 0.0f);
    along.velocity = Vector3f(3.0f, 0.0f, 0.0f);
    CarryOut(parent, {along});
    ASSERT_EQ(lined.GetParticleCount(), 6u);
    float reach = 0.0f;
    for (std::size_t i = 0; i < 6; ++i)
    {
        EXPECT_NEAR(lined.GetParticles().place[i].x, 0.0f, 1e-5f) << i;
        EXPECT_NEAR(lined.GetParticles().place[i].z, 0.0f, 1e-5f) << i;
        reach = std::max(reach, std::abs(lined.GetParticles().place[i].y));
    }
    EXPECT_GT(reach, 0.1f) << "spread along world y";

    // A sub system 10 along x and turned a quarter about y, which takes on half of the velocity it is given.
    const Quaternionf quarter = AxisAngleToQuaternion(Vector3f::kYAxis, kPi / 2.0f);
    ParticleSystem& local = MakeSystemAt(Vector3f(10.0f, 0.0f, 0.0f), quarter);
    SetEmission(local, 5.0f, 0.0f);
    local.GetInitialModule().startSpeed.scalar = 1.0f;
    local.GetInitialModule().inheritVelocity = 0.5f;
    ASSERT_TRUE(local.GetMainSettings().moveWithTransform);
    ParticleSystem& feeding = MakeSystem();
    Feed(feeding, 4, local);
    PendingSubEmission from = DeathRecord(1, 0, 1.0f, 0.0f);
    from.position = Vector3f(1.0f, 2.0f, 3.0f);
    from.velocity = Vector3f(4.0f, 0.0f, 0.0f);
    CarryOut(feeding, {from});
    ASSERT_EQ(local.GetParticleCount(), 1u);
    const Transform& transform = *local.GetGameObject()->GetTransform();
    const Vector3f place = transform.InverseTransformPoint(from.position);
    const Vector3f motion = transform.InverseTransformDirection(Vector3f(1.0f + 0.5f * 4.0f, 0.0f, 0.0f));
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(local.GetParticles().place[0][axis], place[axis], 1e-4f) << axis;
        EXPECT_NEAR(local.GetParticles().motion[0][axis], motion[axis], 1e-4f) << axis;
    }

    // Start speed rising over a cycle of 1 s: a record at 2.5 s of it emits at 0.5 s.
    ParticleSystem& looping = MakeSystem();
    SetEmission(looping, 5.0f, 0.0f);
    looping.GetMainSettings().looping = true;
    looping.GetMainSettings().lengthInSec = 1.0f;
    MinMaxCurve& speed = looping.GetInitialModule().startSpeed;
    speed.minMaxState = kMinMaxCurve;
    speed.scalar = 1.0f;
    const Keyframe rising[] = {{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    speed.maxCurve.SetKeys(rising);
    ParticleSystem& late = MakeSystem();
    Feed(late, 4, looping);
    PendingSubEmission wrapped = DeathRecord(1, 0, 1.0f, 0.0f);
    wrapped.start = 2.5f;
    wrapped.velocity = Vector3f(0.0f, 0.0f, 1.0f);
    CarryOut(late, {wrapped});
    ASSERT_EQ(looping.GetParticleCount(), 1u);
    EXPECT_NEAR(looping.GetParticles().motion[0].z, 0.5f, 1e-4f);
}
} // namespace
