// An acceleration of particles over their life. Not built yet: it reads only its switch and does nothing.
#pragma once

#include "Core/Math/Matrix4x4f.h"
#include "Core/Math/Vector3f.h"
#include "Particles/ParticleSystemModule.h"

#include <cstddef>

class ParticleBuffer;
class ParticleSystem;
struct ParticleMainSettings;
struct ParticleRunState;

class ForceModule final : public ParticleSystemModule
{
public:
    ForceModule() : ParticleSystemModule(false) {}

    static constexpr const char* GetTypeString() { return "ForceModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        // Not built yet: stays off whatever is stored.
        enabled = false;
    }

    void AddForces(const ParticleMainSettings& settings, const ParticleRunState& state, ParticleBuffer& particles,
                   std::size_t first, std::size_t end, float dt);
    void AddIntegratedForces(const ParticleMainSettings& settings, const ParticleRunState& state,
                             ParticleBuffer& particles) const;
    void ExtendBounds(Vector3f& boundsMin, Vector3f& boundsMax, const Matrix4x4f& transform, float timeSpan) const;
    bool CanUseSegmentedForm() const;

    bool randomizePerFrame = false;
};
