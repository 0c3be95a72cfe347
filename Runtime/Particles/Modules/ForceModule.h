// Acceleration of particles by three curves (x, y, z) over their normalised age, in the system's space or in world
// space, with each particle's fixed random or a new random in every step. For a system replayed from its start it
// adds the exact first and second integrals of the acceleration to velocity and position instead, and it widens the
// analytic bounds by the travel the acceleration can cause. Runs in the system's update.
#pragma once

#include "Core/Math/Matrix4x4f.h"
#include "Particles/MinMaxCurve.h"
#include "Particles/ParticleRandom.h"
#include "Particles/ParticleSystemModule.h"

#include <cstddef>
#include <cstdint>

class ParticleBuffer;
struct ParticleMainSettings;
struct ParticleRunState;

class ForceModule final : public ParticleSystemModule
{
public:
    static constexpr std::uint32_t kForceSalt = 0x12460F3Bu;

    ForceModule() : ParticleSystemModule(false) {}

    static constexpr const char* GetTypeString() { return "ForceModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Transfer(randomizePerFrame, "randomizePerFrame");
        transfer.Align();
    }

    // Adds `dt` times the acceleration to the motion of particles [first, end). With "randomizePerFrame" it draws
    // three values of the module's generator for each particle.
    void AddForces(const ParticleMainSettings& settings, const ParticleRunState& state, ParticleBuffer& particles,
                   std::size_t first, std::size_t end, float dt);
    // Adds to every particle the velocity and the travel that the acceleration gave it since its birth.
    void AddIntegratedForces(const ParticleMainSettings& settings, const ParticleRunState& state,
                             ParticleBuffer& particles) const;
    // The box that the acceleration can move a particle of lifetime `lifetime` within; `systemMatrix` brings the
    // system's space into world space.
    void ExtendBounds(Vector3f& min, Vector3f& max, const Matrix4x4f& systemMatrix, float lifetime) const;
    bool CanUseSegmentedForm() const;

    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    bool inWorldSpace = false;
    bool randomizePerFrame = false;

private:
    // Never reseeded: restarts go on from where the generator is.
    ParticleRandom m_Random;
};
