// Where new particles start and which way they head: spheres, hemispheres, cones, boxes and meshes. Not built yet: it
// reads only its switch and does nothing.
#pragma once

#include "Core/Math/Matrix4x4f.h"
#include "Core/Math/Vector3f.h"
#include "Particles/ParticleSystemModule.h"

#include <cstddef>

class ParticleBuffer;
class ParticleSystem;
struct ParticleMainSettings;
struct ParticleRunState;

class ShapeModule final : public ParticleSystemModule
{
public:
    ShapeModule() : ParticleSystemModule(false) {}

    static constexpr const char* GetTypeString() { return "ShapeModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        // Not built yet: stays off whatever is stored.
        enabled = false;
    }

    void Validate();
    void ResolveMesh(ParticleSystem& owner, const ParticleMainSettings& settings);
    void Reseed(const ParticleMainSettings& settings);
    void BuildMeshCache();
    void ForgetMesh();
    void PlaceParticles(const ParticleMainSettings& settings, const ParticleRunState& state, ParticleBuffer& particles,
                        const Matrix4x4f& emitter, std::size_t first);
    void ExtendBounds(Vector3f& boundsMin, Vector3f& boundsMax, const Vector3f& scale, float nearDistance,
                      float farDistance) const;
};
