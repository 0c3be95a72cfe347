// Definitions of module operations whose modules are not built yet. Each does nothing; a module that is built
// removes its own from here. Nothing here may be called done.

#include "Particles/Modules/CollisionModule.h"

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
