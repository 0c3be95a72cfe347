#include "Particles/ParticleClasses.h"

#include "Graphics/Renderers/RendererBatch.h"
#include "Objects/ObjectClass.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemRenderer.h"

void RegisterParticleClasses()
{
    RegisterObjectClass<ParticleSystem>({.initialize = ParticleSystem::InitializeClass});
    RegisterObjectClass<ParticleSystemRenderer>({.initialize = ParticleSystemRenderer::InitializeClass});
    RendererBatch::SetParticleBatchDrawer(&ParticleSystemRenderer::RenderBatched);
}
