// A velocity over a particle's life, per axis from three curves over its normalised age, in the system's space or in
// world space. It is added to the step's `extraMotion`, so it lasts only for the step it is added in. For a system
// replayed from its start, the travel it gave since birth is added to the position instead, and it widens the
// analytic bounds. Runs in the system's update.
#pragma once

#include "Core/Math/Matrix4x4f.h"
#include "Particles/MinMaxCurve.h"
#include "Particles/ParticleSystemModule.h"

#include <cstddef>
#include <cstdint>

class ParticleBuffer;
struct ParticleMainSettings;
struct ParticleRunState;

class VelocityModule final : public ParticleSystemModule
{
public:
    static constexpr std::uint32_t kVelocitySalt = 0xE0FBD834u;

    VelocityModule() : ParticleSystemModule(false) {}

    static constexpr const char* GetTypeString() { return "VelocityModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
    }

    // Adds the velocity to the extra motion of particles [first, end).
    void AddVelocity(const ParticleMainSettings& settings, const ParticleRunState& state, ParticleBuffer& particles,
                     std::size_t first, std::size_t end) const;
    // Adds to every particle the travel since its birth, and the velocity to its extra motion.
    void AddIntegratedVelocity(const ParticleMainSettings& settings, const ParticleRunState& state,
                               ParticleBuffer& particles) const;
    // The box that the velocity can move a particle of lifetime `lifetime` within; `systemMatrix` brings the system's
    // space into world space.
    void ExtendBounds(Vector3f& min, Vector3f& max, const Matrix4x4f& systemMatrix, float lifetime) const;
    bool CanUseSegmentedForm() const;

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    // The curves give a world-space velocity, else one in the system's space.
    bool inWorldSpace = false;
};
