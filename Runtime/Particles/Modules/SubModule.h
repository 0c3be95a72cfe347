// The particle systems that a system drives as sub-emitters: up to two fed from every living particle (birth), two
// fired when a particle collides and two when it dies. It resolves its references into lists of systems, which the
// system turns into its sub-emitter tables every step, and runs the birth pass after the particles have moved.
//
// A reference that leads back to the system holding this module, directly or through the sub-emitters of the
// systems it names, is skipped: such a chain would feed itself without end.
#pragma once

#include "Objects/PPtr.h"
#include "Particles/ParticleSubEmitters.h"
#include "Particles/ParticleSystemModule.h"

#include <array>
#include <cstddef>

class ParticleBuffer;
class ParticleSystem;
struct ParticleMainSettings;
struct ParticleRunState;

class SubModule final : public ParticleSystemModule
{
public:
    static constexpr int kReferencesPerKind = 2;
    static constexpr int kReferenceCount = kReferencesPerKind * kSubEmitterKindCount;

    SubModule() : ParticleSystemModule(false) {}

    static constexpr const char* GetTypeString() { return "SubModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(references[0], "subEmitterBirth");
        transfer.Transfer(references[1], "subEmitterBirth1");
        transfer.Transfer(references[2], "subEmitterCollision");
        transfer.Transfer(references[3], "subEmitterCollision1");
        transfer.Transfer(references[4], "subEmitterDeath");
        transfer.Transfer(references[5], "subEmitterDeath1");
    }

    // The systems of one kind in reference order, unset, unresolvable and self-feeding references skipped; the rest
    // of the list is null. Main thread: a reference may load its system.
    int GetBirthSubEmitters(SubEmitterList& out) const { return GetSubEmitters(kSubEmitterBirth, out); }
    int GetCollisionSubEmitters(SubEmitterList& out) const { return GetSubEmitters(kSubEmitterCollision, out); }
    int GetDeathSubEmitters(SubEmitterList& out) const { return GetSubEmitters(kSubEmitterDeath, out); }
    // All six kinds' systems in field order.
    int GetAllSubEmitters(SubEmitterList6& out) const;
    // How many references of `kind` resolve; 0 for a kind that does not exist.
    int CountSubEmitters(int kind) const;

    // The birth pass over particles [first, end), aged and moved by `dt`: every particle feeds each birth slot from
    // its birth plus the sub system's start delay until the sub system's duration has passed.
    void EmitFromLivingParticles(ParticleSystem& system, const ParticleMainSettings& settings, ParticleRunState& state,
                                 ParticleBuffer& particles, std::size_t first, std::size_t end, float dt);

    // Birth, birth, collision, collision, death, death.
    std::array<PPtr<ParticleSystem>, kReferenceCount> references;

private:
    int GetSubEmitters(SubEmitterKind kind, SubEmitterList& out) const;
    // The system of reference `index`, or null when it is unset, cannot be resolved or leads back to this module.
    ParticleSystem* Resolve(int index) const;
};
