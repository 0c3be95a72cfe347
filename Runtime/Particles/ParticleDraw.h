// Drawing a particle renderer: its system's particles and those of its renderer-less child systems become quads
// (or mesh copies) in one draw, either into chunks of the device's dynamic buffer that the draw obtains itself or
// into a buffer that a batch of renderers shares. Sorting reorders a buffer into a draw order first. Main thread,
// after the update jobs are synced.
#pragma once

#include "Core/Math/Matrix4x4f.h"

#include <cstddef>
#include <span>

class ParticleBuffer;
class ParticleSystem;
class ParticleSystemRenderer;
class VertexChannelBindings;
struct ParticleQuadVertex;
struct ParticleRenderScratch;
struct RenderBatchEntry;

// The most particles of one chunk of quads: 21332 vertices.
inline constexpr std::size_t kMaxParticlesPerChunk = 5333;

// Draws the particles of `system`'s hierarchy (`total` of them) with `renderer`'s settings. With a target, writes
// their 4 * total quad vertices there in particle order and draws nothing.
void DrawParticleHierarchy(ParticleSystem& system, ParticleSystemRenderer& renderer,
                           const VertexChannelBindings& channels, ParticleQuadVertex* target, std::size_t total);

// Puts the particles (and the scratch values with them, when given) into the renderer's draw order. `toView` takes
// particle positions into view space.
void SortParticles(const Matrix4x4f& toView, ParticleBuffer& particles, int order, ParticleRenderScratch* scratch);

// Draws a run of particle renderers of one pass, as many of their quads to a draw as a chunk holds.
void RenderParticleBatch(const RenderBatchEntry* entries, int count, const VertexChannelBindings& channels);

// The mesh branch of a draw: a copy of one of the renderer's meshes for each particle, with world matrix
// `particleSpace`.
void DrawMeshParticles(const ParticleSystemRenderer& renderer, const ParticleBuffer& particles,
                       const ParticleRenderScratch& scratch, const Matrix4x4f& view, const Matrix4x4f& particleSpace,
                       const VertexChannelBindings& channels);
