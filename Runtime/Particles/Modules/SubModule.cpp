/*
 * Resolves sub-emitter references into lists without gaps and feeds the birth slots from living
 * particles. Both list builders go through Resolve, which uses LeadsTo to refuse systems that come
 * back to this module. The birth pass works from the slots already in the run state and keeps each
 * particle's emission remainder in the buffer between steps.
 */
#include "Particles/Modules/SubModule.h"

#include "Particles/ParticleBuffer.h"
#include "Particles/ParticleRunState.h"
#include "Particles/ParticleSystem.h"

#include <algorithm>
#include <vector>

namespace
{
// Whether the sub-emitters of `start`, followed through enabled sub-emitter modules, reach `target`.
bool LeadsTo(const ParticleSystem& start, const SubModule& target)
{
    std::vector<const ParticleSystem*> seen;
    std::vector<const ParticleSystem*> waiting = {&start};
    while (!waiting.empty())
    {
        const ParticleSystem* system = waiting.back();
        waiting.pop_back();
        const SubModule& module = system->GetSubModule();
        // Tested before the enabled check, so a chain back to the target counts even while the
        // target module is disabled.
        if (&module == &target)
            return true;
        // Skipping systems already seen ends the walk when they form a loop that does not include
        // the target.
        if (!module.enabled || std::ranges::find(seen, system) != seen.end())
            continue;
        seen.push_back(system);
        for (const PPtr<ParticleSystem>& reference : module.references)
        {
            if (const ParticleSystem* next = reference.Get())
                waiting.push_back(next);
        }
    }
    return false;
}
} // namespace

ParticleSystem* SubModule::Resolve(int index) const
{
    ParticleSystem* system = references[static_cast<std::size_t>(index)].Get();
    if (system == nullptr || LeadsTo(*system, *this))
        return nullptr;
    return system;
}

int SubModule::GetSubEmitters(SubEmitterKind kind, SubEmitterList& out) const
{
    out.fill(nullptr);
    int count = 0;
    for (int i = 0; i < kReferencesPerKind; ++i)
    {
        // Each kind owns two neighbouring references, so kind 1 reads 2 and 3. Only a hit advances
        // count, which closes gaps.
        if (ParticleSystem* system = Resolve(kind * kReferencesPerKind + i))
            out[static_cast<std::size_t>(count++)] = system;
    }
    return count;
}

int SubModule::GetAllSubEmitters(SubEmitterList6& out) const
{
    out.fill(nullptr);
    int count = 0;
    for (int i = 0; i < kReferenceCount; ++i)
    {
        if (ParticleSystem* system = Resolve(i))
            out[static_cast<std::size_t>(count++)] = system;
    }
    return count;
}

int SubModule::CountSubEmitters(int kind) const
{
    if (kind < kSubEmitterBirth || kind > kSubEmitterDeath)
        return 0;
    SubEmitterList list;
    return GetSubEmitters(static_cast<SubEmitterKind>(kind), list);
}

void SubModule::EmitFromLivingParticles(ParticleSystem& system, const ParticleMainSettings&, ParticleRunState& state,
                                        ParticleBuffer& particles, std::size_t first, std::size_t end, float dt)
{
    const int timers = particles.GetBirthTimerCount();
    for (std::size_t slot = 0; slot < state.birthSlots.size() && static_cast<int>(slot) < timers; ++slot)
    {
        const SubEmitterSlot& birth = state.birthSlots[slot];
        for (std::size_t k = first; k < end; ++k)
        {
            // The age when the step began: total 5, remaining 4 and dt 0.1 give 0.9. A particle
            // younger than dt would come out negative and is taken as 0 below.
            const float age = particles.totalLife[k] - particles.remainingLife[k] - dt;
            const float t = std::max(age, 0.0f) - birth.startDelay;
            if (!(t >= 0.0f && t < birth.duration))
                continue;
            // The fraction left from the last step goes in and the new one is stored back, so low
            // rates still add up to whole particles.
            EmissionCarry carry{0.0f, particles.birthTimers[slot][k]};
            system.QueueSubEmission(carry, birth, particles, k, kSubEmitterBirth, static_cast<int>(slot), t, dt,
                                    birth.duration);
            particles.birthTimers[slot][k] = carry.fraction;
        }
    }
}
