// Turns particles into quads in view space: four 52-byte vertices for each, in the order top-left, top-right,
// bottom-right, bottom-left of the texture. The terms that do not depend on the particle are worked out once per draw
// in a ParticleDrawContext. Main thread, while no update job writes the particles.
#pragma once

#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Matrix4x4f.h"
#include "Core/Math/Vector3f.h"
#include "Particles/ParticleSystemRenderer.h"

#include <cstddef>
#include <cstdint>
#include <span>

class Camera;
class ParticleBuffer;
struct ParticleRenderScratch;

struct ParticleQuadVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA color;
    float uv[2];
    // The corner's coordinate in the next sheet frame, the blend towards it, and 0.
    float nextUV[4];
};
static_assert(sizeof(ParticleQuadVertex) == 52);

struct ParticleDrawContext
{
    Matrix4x4f view = Matrix4x4f::kIdentity;
    // View by the particles' space, and the general inverse of view.
    Matrix4x4f modelView = Matrix4x4f::kIdentity;
    Matrix4x4f inverseView = Matrix4x4f::kIdentity;
    // The camera's velocity in view space.
    Vector3f cameraVelocity = Vector3f::kZero;
    // A quad is at most `depth * sizeSlope + sizeConstant` across.
    float sizeSlope = 0.0f;
    float sizeConstant = 0.0f;
    // The axes of the flat and upright quads, in view space.
    Vector3f right = Vector3f::kZero;
    Vector3f up = Vector3f::kZero;
    float cornerNormalFactor = 0.0f;
    Vector3f facingNormal = Vector3f::kZero;
    // The texture sheet of the root system.
    int tilesX = 1;
    int tilesY = 1;
    float frameCount = 1.0f;
    float inverseTilesX = 1.0f;
    float inverseTilesY = 1.0f;
    bool hasFrames = false;
};

// What one draw needs to know beside the particles.
ParticleDrawContext MakeParticleDrawContext(const Matrix4x4f& view, const Matrix4x4f& particleSpace,
                                            const ParticleDrawSettings& settings, const Camera* camera);

// The sheet of `tilesX` by `tilesY` frames that the quads show; with frames, each particle's frame value picks one.
void SetSheet(ParticleDrawContext& context, int tilesX, int tilesY, bool hasFrames);

// Writes the quads of particles [first, end) into `target`, four vertices each, from their render data.
void WriteParticleQuads(std::span<ParticleQuadVertex> target, const ParticleDrawContext& context,
                        const ParticleDrawSettings& settings, const ParticleBuffer& particles,
                        const ParticleRenderScratch& scratch, std::size_t first, std::size_t end);
