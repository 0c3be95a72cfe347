#include "Objects/ClassRegistry.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Transfer/MemoryCacheReader.h"
#include "Objects/Transfer/MemoryCacheWriter.h"
#include "Objects/Transfer/Transfers.h"
#include "Objects/Transform.h"
#include "Particles/Modules/ClampVelocityModule.h"
#include "Particles/Modules/CollisionModule.h"
#include "Particles/Modules/ColorBySpeedModule.h"
#include "Particles/Modules/ColorModule.h"
#include "Particles/Modules/ExternalForcesModule.h"
#include "Particles/Modules/ForceModule.h"
#include "Particles/Modules/RotationBySpeedModule.h"
#include "Particles/Modules/RotationModule.h"
#include "Particles/Modules/SizeBySpeedModule.h"
#include "Particles/Modules/SizeModule.h"
#include "Particles/Modules/SubModule.h"
#include "Particles/Modules/UVModule.h"
#include "Particles/Modules/VelocityModule.h"
#include "Particles/ParticleActiveList.h"
#include "Particles/ParticleClasses.h"
#include "Particles/ParticleRandom.h"
#include "Particles/ParticleRenderScratch.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemRenderer.h"
#include "Tests/Particles/Modules/ModuleTestParticles.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/ObjectTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <vector>

namespace
{
class ParticleSystemTest : public ObjectTest
{
protected:
    void RegisterTestClasses() override { RegisterParticleClasses(); }

    static void WriteModules(BinaryWriteTransfer& write, ParticleSystem& system)
    {
        write.Transfer(system.GetInitialModule(), "InitialModule");
        write.Transfer(system.GetShapeModule(), "ShapeModule");
        write.Transfer(system.GetEmissionModule(), "EmissionModule");
        write.Transfer(system.GetSizeModule(), "SizeModule");
        write.Transfer(system.GetRotationModule(), "RotationModule");
        write.Transfer(system.GetColorModule(), "ColorModule");
        write.Transfer(system.GetUVModule(), "UVModule");
        write.Transfer(system.GetVelocityModule(), "VelocityModule");
        write.Transfer(system.GetForceModule(), "ForceModule");
        write.Transfer(system.GetExternalForcesModule(), "ExternalForcesModule");
        write.Transfer(system.GetClampVelocityModule(), "ClampVelocityModule");
        write.Transfer(system.GetSizeBySpeedModule(), "SizeBySpeedModule");
        write.Transfer(system.GetRotationBySpeedModule(), "RotationBySpeedModule");
        write.Transfer(system.GetColorBySpeedModule(), "ColorBySpeedModule");
        write.Transfer(system.GetCollisionModule(), "CollisionModule");
        write.Transfer(system.GetSubModule(), "SubModule");
    }

    // Reads main settings laid out by hand as a file stores them, followed by the modules of a new system as
    // `change` leaves them; the system read.
    static ParticleSystem& Read(ParticleMainSettings stored, const std::function<void(ParticleSystem&)>& change)
    {
        dynamic_array<std::uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer write(sink, kNoTransferFlags);
        PPtr<GameObject> noGameObject;
        write.Transfer(noGameObject, "m_GameObject");
        write.Transfer(stored.lengthInSec, "lengthInSec");
        write.Transfer(stored.startDelay, "startDelay");
        write.Transfer(stored.speed, "speed");
        write.Transfer(stored.randomSeed, "randomSeed");
        write.Transfer(stored.looping, "looping");
        write.Transfer(stored.prewarm, "prewarm");
        write.Transfer(stored.playOnAwake, "playOnAwake");
        write.Transfer(stored.moveWithTransform, "moveWithTransform");
        write.Align();
        // The modules follow as a new system has them.
        auto* system = CreateObject<ParticleSystem>();
        change(*system);
        WriteModules(write, *system);
        write.FinishWriting();

        MemoryCacheReader source({bytes.data(), bytes.size()});
        BinaryReadTransfer read(source, 0, bytes.size(), kNoTransferFlags);
        system->TransferRead(read);
        EXPECT_EQ(read.End(), bytes.size());
        return *system;
    }

    static ParticleMainSettings Load(ParticleMainSettings stored)
    {
        return Read(stored, [](ParticleSystem&) {}).GetMainSettings();
    }

    // A system on a game object of its own that is switched off while the system is added, so that nothing plays
    // before the test has set it up; `Wake` switches it on. Ten still particles a second, living `life` seconds.
    static ParticleSystem& MakeAsleep(const char* name, float life = 10.0f)
    {
        GameObject& gameObject = CreateGameObjectWithTransform(name);
        gameObject.Deactivate();
        auto& system = *static_cast<ParticleSystem*>(AddComponent(gameObject, ClassID::ParticleSystem));
        system.GetShapeModule().enabled = false;
        system.GetInitialModule().startLifetime.scalar = life;
        system.GetInitialModule().startSpeed.scalar = 0.0f;
        system.GetEmissionModule().rate.scalar = 10.0f;
        system.GetEmissionModule().Validate();
        return system;
    }

    static ParticleSystem& Wake(ParticleSystem& system)
    {
        system.GetGameObject()->Activate();
        return system;
    }

    static ParticleSystem& MakePlaying(const char* name, float life = 10.0f) { return Wake(MakeAsleep(name, life)); }
};

TEST_F(ParticleSystemTest, StoredSettingsAreReadInOrder)
{
    // The flags alternate in each case, so that two read in each other's place show.
    const ParticleMainSettings cases[] = {{.lengthInSec = 2.5f,
                                           .startDelay = 0.25f,
                                           .speed = 2.0f,
                                           .randomSeed = 77,
                                           .looping = false,
                                           .prewarm = true,
                                           .playOnAwake = false,
                                           .moveWithTransform = true},
                                          {.lengthInSec = 0.5f,
                                           .startDelay = 1.5f,
                                           .speed = 0.75f,
                                           .randomSeed = 9,
                                           .looping = true,
                                           .prewarm = false,
                                           .playOnAwake = true,
                                           .moveWithTransform = false}};
    for (const ParticleMainSettings& stored : cases)
    {
        const ParticleMainSettings settings = Load(stored);
        EXPECT_EQ(settings.lengthInSec, stored.lengthInSec);
        EXPECT_EQ(settings.startDelay, stored.startDelay);
        EXPECT_EQ(settings.speed, stored.speed);
        EXPECT_EQ(settings.randomSeed, stored.randomSeed);
        EXPECT_EQ(settings.looping, stored.looping) << stored.randomSeed;
        EXPECT_EQ(settings.prewarm, stored.prewarm) << stored.randomSeed;
        EXPECT_EQ(settings.playOnAwake, stored.playOnAwake) << stored.randomSeed;
        EXPECT_EQ(settings.moveWithTransform, stored.moveWithTransform) << stored.randomSeed;
    }
}

TEST_F(ParticleSystemTest, StoredTimesOutOfRangeAreClamped)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const ParticleMainSettings small = Load({.lengthInSec = 0.05f, .startDelay = -1.0f, .speed = -3.0f});
    EXPECT_EQ(small.lengthInSec, 0.1f);
    EXPECT_EQ(small.startDelay, 0.0f);
    EXPECT_EQ(small.speed, 0.0f);
    const ParticleMainSettings broken = Load({.lengthInSec = kNaN, .startDelay = kInfinity, .speed = kNaN});
    EXPECT_EQ(broken.lengthInSec, 5.0f);
    EXPECT_EQ(broken.startDelay, 0.0f);
    EXPECT_EQ(broken.speed, 1.0f);
}

// Every module with a check of its own settles what it read at once; the initial module is always on.
TEST_F(ParticleSystemTest, ModulesOutOfRangeAreSettledAsTheyAreRead)
{
    ParticleSystem& system = Read({}, [](ParticleSystem& stored) {
        stored.GetInitialModule().enabled = false;
        stored.GetInitialModule().maxNumParticles = -5;
        stored.GetShapeModule().angle = 120.0f;
        stored.GetEmissionModule().rate.scalar = -3.0f;
        stored.GetUVModule().tilesY = 0;
        stored.GetClampVelocityModule().dampen = 2.0f;
        stored.GetSizeBySpeedModule().range = {5.0f, 5.0f};
        stored.GetRotationBySpeedModule().range = {5.0f, 5.0f};
        stored.GetColorBySpeedModule().range = {5.0f, 5.0f};
        stored.GetCollisionModule().bounce = 3.0f;
    });
    EXPECT_TRUE(system.GetInitialModule().enabled);
    EXPECT_EQ(system.GetInitialModule().maxNumParticles, 0);
    EXPECT_EQ(system.GetShapeModule().angle, 90.0f);
    EXPECT_EQ(system.GetEmissionModule().rate.scalar, 0.0f);
    EXPECT_EQ(system.GetUVModule().tilesY, 1);
    EXPECT_EQ(system.GetClampVelocityModule().dampen, 1.0f);
    EXPECT_EQ(system.GetSizeBySpeedModule().range.x, 5.0f - SizeBySpeedModule::kMinRangeWidth);
    EXPECT_EQ(system.GetRotationBySpeedModule().range.y, 5.0f + RotationBySpeedModule::kMinRangeWidth);
    EXPECT_EQ(system.GetColorBySpeedModule().range.x, 5.0f - ColorBySpeedModule::kMinRangeWidth);
    EXPECT_EQ(system.GetCollisionModule().bounce, 2.0f);
}

TEST_F(ParticleSystemTest, TheClassIsRegisteredAsAComponentUnderItsName)
{
    EXPECT_EQ(static_cast<int>(ParticleSystem::kClassID), 198);
    EXPECT_EQ(ClassIDToString(ParticleSystem::kClassID), "ParticleSystem");
    EXPECT_EQ(StringToClassID("ParticleSystem"), ParticleSystem::kClassID);
    EXPECT_EQ(GetBaseClassID(ParticleSystem::kClassID), ClassID::Component);
    Object* made = CreateObjectFromClassID(ParticleSystem::kClassID);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetInstanceClassID(), ParticleSystem::kClassID);
}

TEST_F(ParticleSystemTest, AWakingSystemPlaysOnlyWhenItShouldAndIsListedWhilePlaying)
{
    ParticleSystem& eager = MakePlaying("Eager");
    EXPECT_TRUE(eager.GetRunState().isRunning);
    EXPECT_TRUE(eager.IsListed());
    // A new system gets a renderer, with one empty material slot.
    const auto* renderer = eager.GetGameObject()->QueryComponent<ParticleSystemRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetMaterialCount(), 1);

    ParticleSystem& idle = MakeAsleep("Idle");
    idle.GetMainSettings().playOnAwake = false;
    Wake(idle);
    EXPECT_FALSE(idle.GetRunState().isRunning);
    EXPECT_FALSE(idle.IsListed());
    // A play request starts it, after its start delay.
    idle.GetMainSettings().startDelay = 0.75f;
    idle.Play();
    EXPECT_TRUE(idle.GetRunState().isRunning);
    EXPECT_TRUE(idle.IsListed());
    EXPECT_EQ(idle.GetRunState().delayLeft, 0.75f);

    // Switched off, it leaves the list.
    eager.GetGameObject()->Deactivate();
    EXPECT_FALSE(eager.IsListed());
}

// When the renderer cannot be added, the reason is logged as it stands and the system goes on without one.
TEST_F(ParticleSystemTest, ASystemThatCannotGetARendererSaysWhy)
{
    ParticleSystem& system = MakeAsleep("Locked");
    GameObject& gameObject = *system.GetGameObject();
    DestroyObjectImmediate(gameObject.QueryComponent<ParticleSystemRenderer>());
    gameObject.SetPersistent(true);
    gameObject.SetHideFlags(HideFlags::NotEditable);
    LogCapture log;
    system.ResetFromContext();
    EXPECT_EQ(gameObject.QueryComponent<ParticleSystemRenderer>(), nullptr);
    EXPECT_THAT(log.Messages(),
                testing::ElementsAre("Can't add component 'ParticleSystemRenderer' to Locked because the "
                                     "game object is a generated prefab and can only be modified "
                                     "through an AssetPostprocessor."));
    gameObject.SetPersistent(false);
}

// A system that wakes takes its transform's place, without its scale, and the inverse of that.
TEST_F(ParticleSystemTest, AWakingSystemTakesItsTransformsPlaceWithoutItsScale)
{
    ParticleSystem& system = MakeAsleep("Placed");
    Transform& transform = *system.GetGameObject()->GetTransform();
    transform.SetPosition({3.0f, 0.0f, 0.0f});
    transform.SetLocalScale({2.0f, 3.0f, 4.0f});
    Wake(system);
    const ParticleRunState& state = system.GetRunState();
    EXPECT_NEAR(state.localToWorld.MultiplyPoint3({1.0f, 0.0f, 0.0f}).x, 4.0f, 1e-5f);
    EXPECT_NEAR(state.worldToLocal.MultiplyPoint3({4.0f, 0.0f, 0.0f}).x, 1.0f, 1e-5f);
    // The scale is kept apart, for the shape and the bounds.
    EXPECT_EQ(state.emitterScale, Vector3f(2.0f, 3.0f, 4.0f));
}

TEST_F(ParticleSystemTest, PlayRequestsOfASubEmitterOrOfAnInactiveObjectAreIgnored)
{
    ParticleSystem& driven = MakeAsleep("Driven");
    driven.GetMainSettings().playOnAwake = false;
    Wake(driven);
    driven.GetRunState().isSubEmitter = true;
    driven.Play();
    EXPECT_FALSE(driven.GetRunState().isRunning);
    EXPECT_FALSE(driven.IsListed());

    ParticleSystem& asleep = MakeAsleep("Asleep");
    asleep.Play();
    EXPECT_FALSE(asleep.GetRunState().isRunning);
    EXPECT_FALSE(asleep.IsListed());
}

TEST_F(ParticleSystemTest, TheListKeepsEverySystemThatIsLeftWhenOthersLeaveIt)
{
    ParticleSystem& first = MakePlaying("First");
    ParticleSystem& second = MakePlaying("Second");
    ParticleSystem& third = MakePlaying("Third");
    ASSERT_EQ(ParticleSystem::GetActiveList().size(), 3u);
    // The last takes the first's place; leaving from there must leave the second alone.
    first.GetGameObject()->Deactivate();
    third.GetGameObject()->Deactivate();
    const std::span<ParticleSystem* const> left = ParticleSystem::GetActiveList();
    EXPECT_EQ(std::vector<ParticleSystem*>(left.begin(), left.end()), std::vector<ParticleSystem*>{&second});
    EXPECT_TRUE(second.IsListed());
    EXPECT_FALSE(third.IsListed());
}

TEST_F(ParticleSystemTest, ClearingEndsASystemOnlyWhenItsEmissionIsOff)
{
    for (const bool emissionOff : {false, true})
    {
        ParticleSystem& system = MakePlaying(emissionOff ? "Ending" : "Going");
        system.Update(0.5f, false, false, 0);
        ASSERT_GT(system.GetParticleCount(), 0u);
        system.GetRunState().emissionOff = emissionOff;
        system.Clear(false);
        EXPECT_EQ(system.GetParticleCount(), 0u) << emissionOff;
        EXPECT_EQ(system.GetRunState().isRunning, !emissionOff) << emissionOff;
        EXPECT_EQ(system.IsListed(), !emissionOff) << emissionOff;
    }
    // Cleared to finish, a stepped system's box shrinks to nothing.
    ParticleSystem& boxed = MakePlaying("Boxed");
    boxed.GetRunState().supportsProcedural = false;
    boxed.Update(0.5f, false, false, 0);
    boxed.BeginUpdate(0.0f, false);
    boxed.UpdateBounds();
    boxed.EndUpdate();
    const ParticleSystemRenderer& renderer = *boxed.GetGameObject()->QueryComponent<ParticleSystemRenderer>();
    ASSERT_GT(boxed.GetRunState().boundsMax.x, 0.0f);
    ASSERT_GT(renderer.GetLocalBounds().extent.x, 0.0f);
    boxed.Clear(true);
    EXPECT_EQ(boxed.GetRunState().boundsMax.x, 0.0f);
    // The step is completed as well: the renderer is handed the empty box.
    EXPECT_EQ(renderer.GetLocalBounds().extent, Vector3f::kZero);
    // A replayed system's record of its analytic emission goes with its particles.
    ParticleSystem& replayed = MakePlaying("Replayed");
    replayed.Simulate(2.0f, true);
    ASSERT_GT(replayed.GetRunState().emitBatches.size(), 0u);
    replayed.Clear(false);
    EXPECT_EQ(replayed.GetRunState().emitBatches.size(), 0u);
}

TEST_F(ParticleSystemTest, ARestartedSimulationSpendsTheStartDelayFirst)
{
    ParticleSystem& system = MakeAsleep("Delayed");
    system.GetMainSettings().playOnAwake = false;
    system.GetMainSettings().startDelay = 0.4f;
    Wake(system);
    system.Simulate(1.0f, true);
    const ParticleRunState& state = system.GetRunState();
    EXPECT_EQ(state.delayLeft, 0.0f);
    EXPECT_NEAR(state.cycleTime, 0.6f, 1e-4f);
    EXPECT_NEAR(static_cast<float>(system.GetParticleCount()), 6.0f, 1.0f);
    // It ends paused, off the list.
    EXPECT_FALSE(state.isRunning);
    EXPECT_FALSE(system.IsListed());
}

TEST_F(ParticleSystemTest, AStretchedSystemIsNeverCulledAndAnUnculledOneIsRebuiltAtItsWholeTime)
{
    ParticleSystem& stretched = MakePlaying("Stretched");
    ASSERT_TRUE(stretched.CanCull());
    stretched.GetGameObject()->QueryComponent<ParticleSystemRenderer>()->GetDrawSettings().renderMode =
        kParticleVelocityStretched;
    EXPECT_FALSE(stretched.CanCull());
    stretched.OnBecameInvisible();
    EXPECT_FALSE(stretched.GetRunState().isCulled);
    EXPECT_TRUE(stretched.IsListed());

    // Culled at 1 s into its third cycle of 5 s; its particles live 3 s, so it comes back with 3 s of them.
    ParticleSystem& fountain = MakePlaying("Fountain", 3.0f);
    fountain.GetRunState().cycleTime = 1.0f;
    fountain.GetRunState().cycleCount = 2;
    fountain.OnBecameInvisible();
    ASSERT_TRUE(fountain.GetRunState().isCulled);
    EXPECT_FALSE(fountain.IsListed());
    fountain.Uncull();
    EXPECT_FALSE(fountain.GetRunState().isCulled);
    EXPECT_TRUE(fountain.IsListed());
    EXPECT_NEAR(fountain.GetRunState().cycleTime, 1.0f, 1e-3f);
    EXPECT_NEAR(static_cast<float>(fountain.GetParticleCount()), 30.0f, 1.0f);
}

// A play of a halted system starts its cycle afresh: the cycle, its count, the time not yet stepped, the emission's
// carry and the replay block are reset and emission is on again; the system stays halted until it is paused. A culled
// system that may be culled stays culled and unlisted when played.
TEST_F(ParticleSystemTest, APlayOfAHaltedSystemStartsItsCycleAfreshAndACulledOneStaysCulled)
{
    ParticleSystem& system = MakeAsleep("Again");
    system.GetMainSettings().playOnAwake = false;
    Wake(system);
    ParticleRunState& state = system.GetRunState();
    ASSERT_TRUE(state.isHalted);
    state.cycleTime = 2.0f;
    state.cycleCount = 3;
    state.pendingTime = 0.01f;
    state.emitCarry = EmissionCarry{.interval = 0.05f, .fraction = 0.5f};
    state.emissionOff = true;
    state.procedureBlocked = true;
    system.Play();
    EXPECT_EQ(state.cycleTime, 0.0f);
    EXPECT_EQ(state.cycleCount, 0);
    EXPECT_EQ(state.pendingTime, 0.0f);
    EXPECT_EQ(state.emitCarry.interval, 0.0f);
    EXPECT_EQ(state.emitCarry.fraction, 0.0f);
    EXPECT_FALSE(state.emissionOff);
    EXPECT_FALSE(state.procedureBlocked);
    EXPECT_TRUE(state.isHalted);
    EXPECT_TRUE(state.isRunning);
    EXPECT_TRUE(system.IsListed());

    system.OnBecameInvisible();
    ASSERT_TRUE(state.isCulled);
    system.Play();
    EXPECT_TRUE(state.isCulled);
    EXPECT_FALSE(system.IsListed());
}

// Seen again, a culled system is rebuilt and goes on only while it runs with emission on and may still be culled;
// otherwise it is merely no longer culled.
TEST_F(ParticleSystemTest, OnlyARunningEmittingCullableSystemIsRebuiltWhenSeenAgain)
{
    enum Change
    {
        kNone,
        kEmissionOff,
        kStopped,
        kStretched
    };
    for (const Change change : {kNone, kEmissionOff, kStopped, kStretched})
    {
        ParticleSystem& system = MakePlaying("Seen", 3.0f);
        system.Update(0.5f, false, false, 0);
        system.OnBecameInvisible();
        ParticleRunState& state = system.GetRunState();
        ASSERT_TRUE(state.isCulled) << change;
        EXPECT_EQ(system.GetParticleCount(), 0u) << change;
        if (change == kEmissionOff)
            state.emissionOff = true;
        if (change == kStopped)
            state.isRunning = false;
        if (change == kStretched)
            system.GetGameObject()->QueryComponent<ParticleSystemRenderer>()->GetDrawSettings().renderMode =
                kParticleVelocityStretched;
        system.Uncull();
        EXPECT_FALSE(state.isCulled) << change;
        EXPECT_EQ(system.IsListed(), change == kNone) << change;
        EXPECT_EQ(system.GetParticleCount() > 0, change == kNone) << change;
    }
}

TEST_F(ParticleSystemTest, SystemsWithoutASeedTakeTheNextSeedOfTheProcessForEachModule)
{
    std::vector<ParticleSystem*> automatic = {&MakePlaying("A"), &MakePlaying("B")};
    std::vector<ParticleSystem*> fixed = {&MakePlaying("Fixed"), &MakePlaying("Fixed")};
    // A restart reseeds the initial module, then the shape module: A takes `next` and the one after, B the two after.
    const std::uint32_t next = ParticleSystem::NextAutomaticSeed() + 1;
    fixed[0]->GetMainSettings().randomSeed = next;
    fixed[1]->GetMainSettings().randomSeed = next + 2;
    for (ParticleSystem* system : {automatic[0], automatic[1], fixed[0], fixed[1]})
    {
        system->Simulate(0.15f, true);
        ASSERT_EQ(system->GetParticleCount(), 1u);
    }
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(automatic[i]->GetParticles().seed[0], fixed[i]->GetParticles().seed[0]) << i;
    EXPECT_NE(automatic[0]->GetParticles().seed[0], automatic[1]->GetParticles().seed[0]);
}

// A stored seed is taken again when the system loads and at every restart, by the initial and the shape module alike.
TEST_F(ParticleSystemTest, AStoredSeedIsTakenAgainAtLoadAndAtEveryRestart)
{
    const auto makeSeeded = [](std::uint32_t seed) -> ParticleSystem& {
        ParticleSystem& system = MakeAsleep("Seeded");
        system.GetMainSettings().randomSeed = seed;
        system.GetShapeModule().enabled = true;
        system.GetShapeModule().type = ShapeModule::kSphere;
        return system;
    };
    std::vector<ParticleSystem*> woken;
    for (const std::uint32_t seed : {77u, 78u})
    {
        ParticleSystem& system = Wake(makeSeeded(seed));
        system.Simulate(0.15f, false);
        ASSERT_EQ(system.GetParticleCount(), 1u);
        woken.push_back(&system);
    }
    EXPECT_NE(woken[0]->GetParticles().seed[0], woken[1]->GetParticles().seed[0]);
    EXPECT_NE(woken[0]->GetParticles().place[0], woken[1]->GetParticles().place[0]);

    // Each restart of the same seed draws what the first step after loading drew.
    ParticleSystem& restarted = Wake(makeSeeded(77u));
    for (int i = 0; i < 2; ++i)
    {
        restarted.Simulate(0.15f, true);
        ASSERT_EQ(restarted.GetParticleCount(), 1u);
        EXPECT_EQ(restarted.GetParticles().seed[0], woken[0]->GetParticles().seed[0]) << i;
        EXPECT_EQ(restarted.GetParticles().place[0], woken[0]->GetParticles().place[0]) << i;
    }
}

TEST_F(ParticleSystemTest, ADestroyedSystemLeavesTheList)
{
    ParticleSystem& kept = MakePlaying("Kept");
    ParticleSystem& gone = MakePlaying("Gone");
    DestroyObjectImmediate(&gone);
    std::span<ParticleSystem* const> left = ParticleSystem::GetActiveList();
    EXPECT_EQ(std::vector<ParticleSystem*>(left.begin(), left.end()), std::vector<ParticleSystem*>{&kept});
    // A parent's sub-emission lists its child even when the child's object is off, so no switching off removes it:
    // destroying it must.
    auto* child = CreateObject<ParticleSystem>();
    ParticleActiveList::Add(*child);
    DestroyObjectImmediate(child);
    left = ParticleSystem::GetActiveList();
    EXPECT_EQ(std::vector<ParticleSystem*>(left.begin(), left.end()), std::vector<ParticleSystem*>{&kept});
}

TEST_F(ParticleSystemTest, ASheetIsOneTileUnlessItsAnimationIsOn)
{
    auto* system = CreateObject<ParticleSystem>();
    UVModule& uv = system->GetUVModule();
    uv.tilesX = 3;
    uv.tilesY = 2;
    int x = 0;
    int y = 0;
    system->GetUVTiles(x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    uv.enabled = true;
    system->GetUVTiles(x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 2);
}

// The first seed drawn in a process is 4920, the next 4921. Checked in a process of its own, where none was drawn.
TEST_F(ParticleSystemTest, TheFirstAutomaticSeedOfAProcessIs4920)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::uint32_t first = ParticleSystem::NextAutomaticSeed();
            const std::uint32_t second = ParticleSystem::NextAutomaticSeed();
            std::exit(first == 4920u && second == 4921u ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A prewarmed system skips its start delay; only a looping one starts with the particles of a cycle already run.
// A single step by `Simulate` leaves the system paused where it got to, and a play goes on from there.
TEST_F(ParticleSystemTest, OnlyALoopingSystemPrewarmsAndASteppedOneGoesOnFromWhereItStopped)
{
    for (const bool looping : {true, false})
    {
        ParticleSystem& system = MakeAsleep(looping ? "Looping" : "Once", 1.0f);
        system.GetMainSettings().looping = looping;
        system.GetMainSettings().prewarm = true;
        system.GetMainSettings().startDelay = 0.75f;
        Wake(system);
        EXPECT_TRUE(system.GetRunState().isRunning) << looping;
        EXPECT_EQ(system.GetRunState().delayLeft, 0.0f) << looping;
        EXPECT_EQ(system.GetParticleCount() > 0, looping) << looping;
    }

    // A play that does not ask for a prewarm starts empty.
    ParticleSystem& asked = MakeAsleep("Asked", 1.0f);
    asked.GetMainSettings().prewarm = true;
    asked.GetMainSettings().playOnAwake = false;
    Wake(asked);
    asked.Play(false);
    EXPECT_TRUE(asked.GetRunState().isRunning);
    EXPECT_EQ(asked.GetParticleCount(), 0u);

    ParticleSystem& stepped = MakeAsleep("Stepped");
    stepped.GetMainSettings().playOnAwake = false;
    Wake(stepped);
    stepped.Simulate(0.5f, false);
    const ParticleRunState& state = stepped.GetRunState();
    // Stepped in fixed steps; what is left of the half second waits for the next step.
    const float reached = state.cycleTime;
    EXPECT_NEAR(reached, 0.5f, ParticleSystem::kDefaultFixedStep + 1e-4f);
    EXPECT_NEAR(static_cast<float>(stepped.GetParticleCount()), 5.0f, 1.0f);
    EXPECT_FALSE(state.isRunning);
    EXPECT_FALSE(state.isHalted);
    EXPECT_FALSE(stepped.IsListed());
    // A plain load plays and lists nothing; a load of the active object lists a system that has particles.
    stepped.GetMainSettings().playOnAwake = true;
    stepped.OnLoaded(LoadMode::Default);
    EXPECT_FALSE(state.isRunning);
    EXPECT_FALSE(stepped.IsListed());
    stepped.GetMainSettings().playOnAwake = false;
    stepped.OnLoaded(LoadMode::Activated);
    EXPECT_FALSE(state.isRunning);
    EXPECT_TRUE(stepped.IsListed());
    stepped.Play();
    EXPECT_TRUE(state.isRunning);
    EXPECT_TRUE(stepped.IsListed());
    EXPECT_EQ(state.cycleTime, reached) << "not restarted";
}

TEST_F(ParticleSystemTest, OnlySettingsWithClosedFormsAllowAnalyticReplay)
{
    struct Case
    {
        const char* what;
        ParticleMainSettings settings;
        std::function<void(ParticleSystem&)> change;
        bool analytic;
    };
    const auto none = [](ParticleSystem&) {};
    const Case cases[] = {
        {"defaults", {}, none, true},
        {"world space", {.moveWithTransform = false}, none, false},
        {"random lifetime", {}, [](ParticleSystem& s) { s.GetInitialModule().startLifetime.minMaxState = 3; }, false},
        {"lifetime between curves",
         {},
         [](ParticleSystem& s) { s.GetInitialModule().startLifetime.minMaxState = 2; },
         false},
        {"curve lifetime", {}, [](ParticleSystem& s) { s.GetInitialModule().startLifetime.minMaxState = 1; }, true},
        {"by distance",
         {},
         [](ParticleSystem& s) { s.GetEmissionModule().type = EmissionModule::kOverDistance; },
         false},
        {"external forces", {}, [](ParticleSystem& s) { s.GetExternalForcesModule().enabled = true; }, false},
        {"clamped", {}, [](ParticleSystem& s) { s.GetClampVelocityModule().enabled = true; }, false},
        {"turned by speed", {}, [](ParticleSystem& s) { s.GetRotationBySpeedModule().enabled = true; }, false},
        {"turned", {}, [](ParticleSystem& s) { s.GetRotationModule().enabled = true; }, true},
        {"turned along many keys",
         {},
         [](ParticleSystem& s) {
             RotationModule& rotation = s.GetRotationModule();
             rotation.enabled = true;
             rotation.curve.minMaxState = kMinMaxCurve;
             for (int key = 0; key <= 12; ++key)
                 rotation.curve.maxCurve.AddKey({static_cast<float>(key) / 12.0f, static_cast<float>(key % 2)});
         },
         false},
        {"pushed along many keys",
         {},
         [](ParticleSystem& s) {
             VelocityModule& velocity = s.GetVelocityModule();
             velocity.enabled = true;
             velocity.y.minMaxState = kMinMaxCurve;
             for (int key = 0; key <= 12; ++key)
                 velocity.y.maxCurve.AddKey({static_cast<float>(key) / 12.0f, static_cast<float>(key % 2)});
         },
         false},
        {"forced along many keys",
         {},
         [](ParticleSystem& s) {
             ForceModule& force = s.GetForceModule();
             force.enabled = true;
             force.z.minMaxState = kMinMaxCurve;
             for (int key = 0; key <= 12; ++key)
                 force.z.maxCurve.AddKey({static_cast<float>(key) / 12.0f, static_cast<float>(key % 2)});
         },
         false},
        {"colliding", {}, [](ParticleSystem& s) { s.GetCollisionModule().enabled = true; }, false},
        {"sub-emitting", {}, [](ParticleSystem& s) { s.GetSubModule().enabled = true; }, false},
        {"forced", {}, [](ParticleSystem& s) { s.GetForceModule().enabled = true; }, true},
        {"forced anew each step",
         {},
         [](ParticleSystem& s) {
             s.GetForceModule().enabled = true;
             s.GetForceModule().randomizePerFrame = true;
         },
         false},
    };
    for (const Case& test : cases)
    {
        const ParticleSystem& system = Read(test.settings, test.change);
        EXPECT_EQ(system.GetRunState().supportsProcedural, test.analytic) << test.what;
        EXPECT_TRUE(system.GetRunState().procedureBlocked) << test.what;
    }
}

TEST_F(ParticleSystemTest, AReplayRebuildsFallingParticlesUnderTheCapAndThoseOfTheSubSystemsChain)
{
    // Ten in each fixed step, at rest, falling under a gravity of 10 for as long as each has lived; no more than 15
    // at once, so the second step's ten are cut to five.
    ParticleSystem& falling = MakePlaying("Falling", 1.0f);
    falling.GetEmissionModule().rate.scalar = 500.0f;
    falling.GetInitialModule().maxNumParticles = 15;
    falling.GetInitialModule().gravityModifier = 1.0f;
    falling.GetRunState().gravity = Vector3f(0.0f, -10.0f, 0.0f);
    ASSERT_TRUE(falling.CanCull());
    falling.Simulate(10.0f, true);
    const ParticleBuffer& particles = falling.GetParticles();
    EXPECT_EQ(particles.GetCount(), 15u);
    for (std::size_t i = 0; i < particles.GetCount(); ++i)
    {
        const float age = particles.totalLife[i] - particles.remainingLife[i];
        EXPECT_NEAR(particles.place[i].y, -5.0f * age * age, 1e-4f) << i;
        EXPECT_NEAR(particles.motion[i].y, -10.0f * age, 1e-4f) << i;
    }

    // Parents living 1 s that each leave one particle of 3 s when they die: the replay reaches back as far as the
    // longest life in the chain, 3 s, so the particles left by the deaths of the last 2 s are there.
    ParticleSystem& left = MakePlaying("Left", 3.0f);
    left.GetEmissionModule().rate.scalar = 0.0f;
    left.GetEmissionModule().burstCount = 1;
    left.GetEmissionModule().burstCounts[0] = 1;
    ParticleSystem& parent = MakePlaying("Parent", 1.0f);
    parent.GetSubModule().enabled = true;
    parent.GetSubModule().references[4] = PPtr<ParticleSystem>(&left);
    // As a read of these settings finds: deaths are stepped, not worked out.
    parent.GetRunState().supportsProcedural = false;
    parent.Simulate(10.0f, true);
    left.StepNow(0.02f, true, false);
    EXPECT_GE(left.GetParticleCount(), 19u);
    EXPECT_LE(left.GetParticleCount(), 21u);
}

// A replay shows what stepping from the start shows of the window before the time asked for: the particles born in
// it, at the ages, speeds and places that stepping gives them, with the emission rolled on through the stretch
// before so that it falls where play would have put it. The window ends on the fixed steps; the rest waits.
TEST_F(ParticleSystemTest, AReplayShowsTheParticlesOfItsWindowThatSteppingFromTheStartShows)
{
    const auto make = [](const char* name) -> ParticleSystem& {
        ParticleSystem& system = MakeAsleep(name, 1.0f);
        system.GetMainSettings().playOnAwake = false;
        system.GetEmissionModule().rate.scalar = 6.3f;
        // Faster the later in the cycle of 5 s a particle is born.
        MinMaxCurve& speed = system.GetInitialModule().startSpeed;
        speed.minMaxState = kMinMaxCurve;
        speed.scalar = 2.0f;
        const Keyframe rising[] = {{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
        speed.maxCurve.SetKeys(rising);
        return Wake(system);
    };
    ParticleSystem& replayed = make("Replayed");
    ParticleSystem& stepped = make("Stepped");
    ASSERT_TRUE(replayed.CanCull());
    replayed.Simulate(3.01f, true);
    stepped.Simulate(3.01f, false);
    EXPECT_NEAR(replayed.GetRunState().cycleTime, 3.0f, 1e-3f);
    EXPECT_NEAR(stepped.GetRunState().cycleTime, 3.0f, 1e-3f);

    struct Seen
    {
        float age;
        float speed;
        float travelled;
    };
    const auto seen = [](const ParticleSystem& system) {
        const ParticleBuffer& particles = system.GetParticles();
        std::vector<Seen> all;
        for (std::size_t i = 0; i < particles.GetCount(); ++i)
            all.push_back(
                {particles.totalLife[i] - particles.remainingLife[i], particles.motion[i].z, particles.place[i].z});
        std::ranges::sort(all, {}, &Seen::age);
        return all;
    };
    const std::vector<Seen> fromReplay = seen(replayed);
    const std::vector<Seen> fromSteps = seen(stepped);
    ASSERT_GE(fromSteps.size(), 5u);
    ASSERT_NEAR(static_cast<float>(fromReplay.size()), static_cast<float>(fromSteps.size()), 1.0f);
    for (std::size_t i = 0; i < std::min(fromReplay.size(), fromSteps.size()); ++i)
    {
        EXPECT_NEAR(fromReplay[i].age, fromSteps[i].age, 1e-4f) << i;
        EXPECT_NEAR(fromReplay[i].speed, fromSteps[i].speed, 1e-4f) << i;
        EXPECT_NEAR(fromReplay[i].travelled, fromSteps[i].travelled, 1e-4f) << i;
    }
}

// Each replayed particle draws its start speed with its own random, as a stepped one does.
TEST_F(ParticleSystemTest, AReplayedParticleTakesItsStartSpeedWithItsOwnRandom)
{
    ParticleSystem& system = MakeAsleep("Random", 1.0f);
    system.GetMainSettings().playOnAwake = false;
    MinMaxCurve& speed = system.GetInitialModule().startSpeed;
    speed.minMaxState = kMinMaxRandomBetweenConstants;
    speed.scalar = 1.0f;
    const Keyframe fast[] = {{0.0f, 3.0f, 0.0f, 0.0f}};
    const Keyframe slow[] = {{0.0f, 1.0f, 0.0f, 0.0f}};
    speed.maxCurve.SetKeys(fast);
    speed.minCurve.SetKeys(slow);
    Wake(system);
    ASSERT_TRUE(system.CanCull());
    system.Simulate(2.0f, true);
    const ParticleBuffer& particles = system.GetParticles();
    ASSERT_GE(particles.GetCount(), 5u);
    for (std::size_t i = 0; i < particles.GetCount(); ++i)
    {
        const float r = ParticleRandom::ParticleValue(particles.seed[i], 0x96AA4DE3u);
        EXPECT_NEAR(particles.motion[i].z, 1.0f + 2.0f * r, 1e-5f) << i;
    }
}

// Prewarmed, the window reaches back before the start by whole cycles: 2.01 s back from 0.51 s of a cycle of 1 s
// starts at 0.5 s. The emission is rolled through the 1.5 s before 0 and mirrored: 9.45 particles there leave 0.55,
// and after the window's 2 s at 6.3 a second the youngest particle is 0.15 of a particle's spacing old.
TEST_F(ParticleSystemTest, APrewarmedReplayStartsWholeCyclesBackWithItsEmissionMirrored)
{
    ParticleSystem& warm = MakeAsleep("Warm", 2.0f);
    warm.GetMainSettings().playOnAwake = false;
    warm.GetMainSettings().looping = true;
    warm.GetMainSettings().prewarm = true;
    warm.GetMainSettings().lengthInSec = 1.0f;
    warm.GetEmissionModule().rate.scalar = 6.3f;
    Wake(warm);
    warm.Simulate(0.51f, true);
    EXPECT_NEAR(warm.GetRunState().cycleTime, 0.5f, 1e-3f);
    const ParticleBuffer& particles = warm.GetParticles();
    ASSERT_GE(particles.GetCount(), 10u);
    float youngest = 1.0f;
    for (std::size_t i = 0; i < particles.GetCount(); ++i)
        youngest = std::min(youngest, particles.totalLife[i] - particles.remainingLife[i]);
    EXPECT_NEAR(youngest, 0.15f / 6.3f, 1e-4f);
}

// A replay reaches back as far as the longest life down the chain of sub systems: parents of 1 s leave particles of
// 1 s that leave particles of 3 s, so it starts 4 s back and the deaths of the last 3 s leave their particles.
TEST_F(ParticleSystemTest, AReplayReachesBackAsFarAsTheLongestLifeDownTheChainOfSubSystems)
{
    ParticleSystem& leaf = MakePlaying("Leaf", 3.0f);
    ParticleSystem& middle = MakePlaying("Middle", 1.0f);
    for (ParticleSystem* sub : {&leaf, &middle})
    {
        sub->GetEmissionModule().rate.scalar = 0.0f;
        sub->GetEmissionModule().burstCount = 1;
        sub->GetEmissionModule().burstCounts[0] = 1;
    }
    middle.GetSubModule().enabled = true;
    middle.GetSubModule().references[4] = PPtr<ParticleSystem>(&leaf);
    ParticleSystem& parent = MakePlaying("Parent", 1.0f);
    parent.GetSubModule().enabled = true;
    parent.GetSubModule().references[4] = PPtr<ParticleSystem>(&middle);
    parent.GetRunState().supportsProcedural = false;
    parent.Simulate(10.0f, true);
    middle.StepNow(0.02f, true, false);
    EXPECT_GE(middle.GetParticleCount(), 29u);
    EXPECT_LE(middle.GetParticleCount(), 31u);
}

TEST_F(ParticleSystemTest, AOneShotSystemReplayedPastItsEndIsHaltedAndPlaysAgainFromTheStart)
{
    ParticleSystem& once = MakeAsleep("Once", 1.0f);
    once.GetMainSettings().looping = false;
    once.GetMainSettings().playOnAwake = false;
    Wake(once);
    // Its cycle of 5 s and the last particle's second are over.
    once.Simulate(6.5f, true);
    EXPECT_EQ(once.GetParticleCount(), 0u);
    EXPECT_FALSE(once.GetRunState().isRunning);
    EXPECT_TRUE(once.GetRunState().isHalted);
    once.Play();
    once.Update(0.5f, false, false, 0);
    EXPECT_NEAR(once.GetRunState().cycleTime, 0.5f, 1e-4f);
    EXPECT_GE(once.GetParticleCount(), 4u);
}

TEST_F(ParticleSystemTest, TheBoxHoldsEveryParticleWithItsDrawnSizeOrWhatTheSettingsCanReach)
{
    struct Box
    {
        Vector3f low;
        Vector3f high;
    };
    // The box of `system` with its particles set to `particles` (place, motion), after its step began.
    const auto boxOf = [](ParticleSystem& system, std::initializer_list<std::pair<Vector3f, Vector3f>> particles) {
        system.BeginUpdate(0.0f, false);
        system.GetParticles().Resize(0);
        for (const auto& [place, motion] : particles)
            AddTestParticle(system.GetParticles(), {.place = place, .motion = motion});
        system.UpdateBounds();
        return Box{system.GetRunState().boundsMin, system.GetRunState().boundsMax};
    };
    const auto expectBox = [](const Box& box, const Vector3f& low, const Vector3f& high, const char* what) {
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(box.low[axis], low[axis], 1e-4f) << what << " " << axis;
            EXPECT_NEAR(box.high[axis], high[axis], 1e-4f) << what << " " << axis;
        }
    };
    constexpr float m = 0.71f;

    // Stepped particle by particle: the particles' places, grown by the largest start size's reach.
    ParticleSystem& stepped = MakePlaying("Stepped");
    stepped.GetRunState().supportsProcedural = false;
    ASSERT_FALSE(stepped.CanCull());
    const std::initializer_list<std::pair<Vector3f, Vector3f>> two = {{{1, 2, 3}, {}}, {{-1, 0, 5}, {}}};
    expectBox(boxOf(stepped, two), {-1 - m, -m, 3 - m}, {1 + m, 2 + m, 5 + m}, "places");
    expectBox(boxOf(stepped, {}), {}, {}, "empty");
    // Drawn larger by the size modules' largest factors.
    stepped.GetSizeModule().enabled = true;
    stepped.GetSizeModule().curve.scalar = 2.0f;
    stepped.GetSizeBySpeedModule().enabled = true;
    stepped.GetSizeBySpeedModule().curve.scalar = 3.0f;
    expectBox(boxOf(stepped, two), {-1 - 6 * m, -6 * m, 3 - 6 * m}, {1 + 6 * m, 2 + 6 * m, 5 + 6 * m}, "sized");

    // Stretched along their velocity: a moving particle's tail counts, a resting one's place alone.
    ParticleSystem& stretched = MakePlaying("Stretched");
    ParticleDrawSettings& draw = stretched.GetGameObject()->QueryComponent<ParticleSystemRenderer>()->GetDrawSettings();
    draw.renderMode = kParticleVelocityStretched;
    draw.velocityScale = 0.5f;
    draw.lengthScale = 0.0f;
    expectBox(boxOf(stretched, {{{0, 0, 0}, {0, 0, 4}}, {{3, 0, 0}, {}}}), {-m, -m, -2 - m}, {3 + m, m, m},
              "stretched");

    // Replayable: what a start speed of 1 to 3 carries a particle in its life of 2 s, whatever the particles are,
    // and what gravity adds over that life.
    ParticleSystem& analytic = MakePlaying("Analytic", 2.0f);
    MinMaxCurve& speed = analytic.GetInitialModule().startSpeed;
    speed.minMaxState = kMinMaxRandomBetweenConstants;
    speed.scalar = 1.0f;
    speed.minCurve = StraightCurve(1.0f, 1.0f);
    speed.maxCurve = StraightCurve(3.0f, 3.0f);
    ASSERT_TRUE(analytic.CanCull());
    expectBox(boxOf(analytic, two), {-m, -m, -m}, {m, m, 6 + m}, "analytic");
    analytic.GetInitialModule().gravityModifier = 1.0f;
    analytic.GetRunState().gravity = Vector3f(0.0f, -10.0f, 0.0f);
    expectBox(boxOf(analytic, two), {-m, -20 - m, -m}, {m, m, 6 + m}, "falling");
    // A velocity of 1.5 along x carries it 3 further that way.
    VelocityModule& velocity = analytic.GetVelocityModule();
    velocity.enabled = true;
    velocity.x.scalar = 1.5f;
    velocity.y.scalar = 0.0f;
    velocity.z.scalar = 0.0f;
    for (MinMaxCurve* axis : {&velocity.x, &velocity.y, &velocity.z})
        *axis = ReadBack(*axis);
    ASSERT_TRUE(analytic.CanCull());
    expectBox(boxOf(analytic, two), {-m, -20 - m, -m}, {3 + m, m, 6 + m}, "carried");
}

TEST_F(ParticleSystemTest, DrawnColoursSizesAndFramesComeFromTheModulesThatAreOn)
{
    ParticleSystem& system = MakePlaying("Drawn");
    ParticleBuffer& particles = system.GetParticles();
    particles.Resize(0);
    AddTestParticle(particles, {.age = 0.5f});
    AddTestParticle(particles, {.motion = {0, 10, 0}, .age = 0.5f});
    ColorBySpeedModule& bySpeed = system.GetColorBySpeedModule();
    bySpeed.enabled = true;
    bySpeed.gradient.minMaxState = kGradientGradient;
    const GradientAlphaKey fade[] = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    bySpeed.gradient.maxGradient.SetAlphaKeys(fade);
    bySpeed.gradient.Prepare();
    bySpeed.range = {0.0f, 10.0f};
    system.GetSizeModule().enabled = true;
    system.GetSizeModule().curve.scalar = 3.0f;
    // Off: no share in the drawn size.
    system.GetSizeBySpeedModule().curve.scalar = 5.0f;
    UVModule& sheet = system.GetUVModule();
    sheet.enabled = true;
    sheet.tilesX = 4;
    sheet.frameOverTime.minMaxState = kMinMaxCurve;
    sheet.frameOverTime.maxCurve = StraightCurve(0.0f, 1.0f);
    sheet.Validate();
    sheet.frameOverTime.BuildTwoSegmentForms();

    ParticleRenderScratch scratch;
    ASSERT_TRUE(scratch.Allocate(2));
    system.ComputeRenderData(particles, scratch, 0, 2);
    EXPECT_EQ(scratch.colors[0].a, 255);
    EXPECT_EQ(scratch.colors[1].a, 0);
    EXPECT_EQ(scratch.sizes[0], 3.0f);
    ASSERT_TRUE(scratch.hasFrames);
    EXPECT_FLOAT_EQ(scratch.frames[1], 0.5f);
    // The sheet switched off: the frames drawn since are the first cell.
    sheet.enabled = false;
    system.ComputeRenderData(particles, scratch, 1, 2);
    EXPECT_FLOAT_EQ(scratch.frames[0], 0.5f);
    EXPECT_EQ(scratch.frames[1], 0.0f);

    // Colour over age tints first, then colour by speed: 255 x 3 >> 8 = 2, then 2 x 200 >> 8 = 1 (the other way round
    // 255 x 200 >> 8 = 199, then 199 x 3 >> 8 = 2).
    system.GetColorModule().enabled = true;
    system.GetColorModule().gradient.maxColor = {2, 2, 2, 2};
    bySpeed.gradient.minMaxState = kGradientColor;
    bySpeed.gradient.maxColor = {199, 199, 199, 199};
    system.ComputeRenderData(particles, scratch, 0, 2);
    EXPECT_EQ(scratch.colors[0], (ColorRGBA{1, 1, 1, 1}));
}
} // namespace
