// The start values of new particles (lifetime, colour, size, rotation, direction and seed), the gravity of the
// module pass, and the cap on living particles. Always enabled. Settings are read on the main thread; the particle
// work runs in the system's update job.
#pragma once

#include "Core/Math/Matrix4x4f.h"
#include "Particles/MinMaxCurve.h"
#include "Particles/MinMaxGradient.h"
#include "Particles/ParticleRandom.h"
#include "Particles/ParticleSystemModule.h"

#include <cstddef>
#include <cstdint>

class ParticleBuffer;
struct ParticleMainSettings;
struct ParticleRunState;
struct ProceduralEmitBatch;

class InitialModule final : public ParticleSystemModule
{
public:
    static constexpr float kMinLifetime = 0.05f;
    static constexpr float kMaxLifetime = 1e8f;
    // The most living particles a system may keep, whatever is stored: a cap in the billions would have one frame
    // allocate and initialise that many.
    static constexpr std::int32_t kMaxParticlesCap = 1 << 20;

    InitialModule();

    static constexpr const char* GetTypeString() { return "InitialModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Validate();
    void Reseed(const ParticleMainSettings& settings);

    // Gravity times the modifier, in the space the system simulates in, from the step's snapshot of the world's.
    Vector3f GetGravity(const ParticleMainSettings& settings, const ParticleRunState& state) const;
    // Adds `gravityStep` (gravity times the step) to the particles' motion, then clears what the modules rebuild.
    static void BeginModulePass(ParticleBuffer& particles, std::size_t first, std::size_t end,
                                const Vector3f& gravityStep);
    // Fills the start values of particles [first, count) born at cycle time `time` from an emitter at `emitter`.
    void InitializeParticles(const ParticleMainSettings& settings, ParticleBuffer& particles, const Matrix4x4f& emitter,
                             std::size_t first, float time);
    // Appends the particles of a recorded batch that are still alive at its age, for the analytic replay; a particle
    // that died before takes its one draw and no seed.
    void EmitBatch(const ParticleMainSettings& settings, const ParticleRunState& state, ParticleBuffer& particles,
                   const ProceduralEmitBatch& batch);

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    MinMaxCurve startRotation;
    float gravityModifier = 0.0f;
    float inheritVelocity = 0.0f;
    std::int32_t maxNumParticles = 1000;

private:
    struct StartValues
    {
        ColorRGBA color;
        float size = 0.0f;
        float life = 0.0f;
        float rotation = 0.0f;
    };

    // One draw of the generator serves all four start values at curve time `t`.
    StartValues DrawStartValues(float t);
    // The rest of a new particle, with the second draw for its seed.
    void FillParticle(ParticleBuffer& particles, std::size_t i, const StartValues& values, const Matrix4x4f& emitter,
                      float remainingLife);

    ParticleRandom m_Random;
};

template <class TransferFunction>
void InitialModule::Transfer(TransferFunction& transfer)
{
    // The initial module cannot be switched off: what is stored has no effect.
    enabled = true;
    ParticleSystemModule::Transfer(transfer);
    enabled = true;
    transfer.Transfer(startLifetime, "startLifetime");
    transfer.Transfer(startSpeed, "startSpeed");
    transfer.Transfer(startColor, "startColor");
    transfer.Transfer(startSize, "startSize");
    transfer.Transfer(startRotation, "startRotation");
    transfer.Transfer(gravityModifier, "gravityModifier");
    transfer.Transfer(inheritVelocity, "inheritVelocity");
    transfer.Transfer(maxNumParticles, "maxNumParticles");
}
