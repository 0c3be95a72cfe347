// A velocity added to particles over their life. Not built yet: it reads only its switch and does nothing.
#pragma once

#include "Core/Math/Matrix4x4f.h"
#include "Core/Math/Vector3f.h"
#include "Particles/ParticleSystemModule.h"

#include <cstddef>

class ParticleBuffer;
class ParticleSystem;
struct ParticleMainSettings;
struct ParticleRunState;

class VelocityModule final : public ParticleSystemModule
{
public:
    VelocityModule() : ParticleSystemModule(false) {}

    static constexpr const char* GetTypeString() { return "VelocityModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        // Not built yet: stays off whatever is stored.
        enabled = false;
    }

    void AddVelocity(const ParticleMainSettings& settings, const ParticleRunState& state, ParticleBuffer& particles,
                     std::size_t first, std::size_t end) const;
    void AddIntegratedVelocity(const ParticleMainSettings& settings, const ParticleRunState& state,
                               ParticleBuffer& particles) const;
    void ExtendBounds(Vector3f& boundsMin, Vector3f& boundsMax, const Matrix4x4f& transform, float timeSpan) const;
    bool CanUseSegmentedForm() const;
};
