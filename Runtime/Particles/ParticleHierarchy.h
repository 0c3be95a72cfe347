// The walks over a particle system and the child systems that its renderer draws with it: every system on a child
// transform that has no renderer of its own, recursively. A child without a particle system ends the walk along its
// branch; one with its own renderer draws itself and what is below it. Main thread only.
#pragma once

#include "Core/Math/Vector3f.h"

#include <cstddef>

class ParticleBuffer;
class ParticleSystem;
class ParticleSystemRenderer;
struct ParticleRenderScratch;

// The particles of the system and of its renderer-less child systems.
std::size_t CountHierarchyParticles(const ParticleSystem& system);
// The box of those particles in the local space of `renderer`, as two corners.
void ComputeHierarchyBounds(const ParticleSystem& system, const ParticleSystemRenderer& renderer, Vector3f& boundsMin,
                            Vector3f& boundsMax);
// Turns on the spin axis of every system of the walk.
void EnableHierarchyAxisOfRotation(ParticleSystem& system);
// Copies the particles of the walk behind each other into `combined` (sized by the caller), in world space, with
// each system's render data in `scratch`. The spin axis goes along in mesh mode.
void CombineHierarchyParticles(ParticleSystem& system, ParticleBuffer& combined, ParticleRenderScratch& scratch,
                               bool meshMode);
