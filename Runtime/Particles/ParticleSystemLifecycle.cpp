#include "Particles/ParticleSystem.h"

void ParticleSystem::InitializeClass() {}

void ParticleSystem::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
}

void ParticleSystem::ResetFromContext() {}

void ParticleSystem::Deactivate(DeactivateMode mode)
{
    Super::Deactivate(mode);
}
