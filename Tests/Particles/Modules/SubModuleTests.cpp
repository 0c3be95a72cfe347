// The systems a system drives as sub-emitters, and the feeding of birth sub-emitters from living particles.
#include "Objects/Lifetime/Creation.h"
#include "Particles/Modules/SubModule.h"
#include "Particles/ParticleClasses.h"
#include "Particles/ParticleSystem.h"
#include "Tests/Particles/Modules/ModuleTestParticles.h"
#include "Tests/Support/ObjectTest.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
class SubModuleTest : public ObjectTest
{
protected:
    void RegisterTestClasses() override { RegisterParticleClasses(); }

    ParticleSystem& MakeSystem()
    {
        GameObject& gameObject = CreateGameObjectWithTransform("System");
        return *static_cast<ParticleSystem*>(AddComponent(gameObject, ClassID::ParticleSystem));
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
    SubEmitterList6 all;
    EXPECT_EQ(module.GetAllSubEmitters(all), 2);
    EXPECT_EQ(all[1], &death);
    EXPECT_EQ(module.CountSubEmitters(kSubEmitterBirth), 1);
    EXPECT_EQ(module.CountSubEmitters(3), 0);
    EXPECT_EQ(module.CountSubEmitters(-1), 0);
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
}
} // namespace
