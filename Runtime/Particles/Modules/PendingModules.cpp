// Definitions of module operations whose modules are not built yet. Each does nothing; a module that is built
// removes its own from here. Nothing here may be called done.

#include "Particles/Modules/CollisionModule.h"
#include "Particles/Modules/SubModule.h"

#include "Particles/ParticleBuffer.h"
#include "Particles/ParticleRunState.h"

// CollisionModule
void CollisionModule::Validate() {}
void CollisionModule::BuildPlanes(ParticleRunState&, const ParticleMainSettings&) {}
void CollisionModule::ReleasePlanes(ParticleRunState&) {}
void CollisionModule::Collide(ParticleSystem&, const ParticleMainSettings&, ParticleRunState&, ParticleBuffer&,
                              std::size_t, float)
{
}

// SubModule
int SubModule::GetBirthSubEmitters(SubEmitterList& out) const
{
    out.fill(nullptr);
    return 0;
}
int SubModule::GetCollisionSubEmitters(SubEmitterList& out) const
{
    out.fill(nullptr);
    return 0;
}
int SubModule::GetDeathSubEmitters(SubEmitterList& out) const
{
    out.fill(nullptr);
    return 0;
}
int SubModule::GetAllSubEmitters(SubEmitterList6& out) const
{
    out.fill(nullptr);
    return 0;
}
int SubModule::CountSubEmitters(int) const
{
    return 0;
}
void SubModule::EmitFromLivingParticles(ParticleSystem&, const ParticleMainSettings&, ParticleRunState&,
                                        ParticleBuffer&, std::size_t, std::size_t, float)
{
}
