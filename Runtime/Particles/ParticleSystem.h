// The component that owns one particle effect: its main settings, its run state and its particles. Scripts do not
// reach it; it is driven by its stored settings. So far it holds the settings and the particle stores; the modules,
// the stepping and the drawing join it later. Main thread only.
#pragma once

#include "Objects/Component.h"
#include "Particles/ParticleBuffer.h"

#include <cstdint>
#include <memory>
#include <span>

// The stored main settings of a system.
struct ParticleMainSettings
{
    static constexpr float kMinLengthInSec = 0.1f;

    // One cycle, in seconds.
    float lengthInSec = 5.0f;
    float startDelay = 0.0f;
    // The frame time is multiplied by this.
    float speed = 1.0f;
    // 0 draws a new seed from the process-wide counter at every reseed.
    std::uint32_t randomSeed = 0;
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    // Particles live in the component's local space and move with it; off, they live in world space.
    bool moveWithTransform = true;

    // Brings stored values into range: not-finite ones take their defaults, the rest are raised to their minimums.
    void Clamp();
};

class ParticleSystem final : public Component
{
    DECLARE_OBJECT_CLASS(ParticleSystem, Component)

public:
    explicit ParticleSystem(MemoryLabel label);
    ~ParticleSystem() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const ParticleMainSettings& GetSettings() const { return *m_Settings; }
    std::size_t GetParticleCount() const { return m_Particles.GetCount(); }
    ParticleBuffer& GetParticles() { return m_Particles; }

    // The colours and sizes of particles [first, end) as they are drawn.
    void ComputeRenderData(std::span<ColorRGBA> colors, std::span<float> sizes, std::size_t first,
                           std::size_t end) const;

    // The next seed for a reseed with a stored seed of 0; the first in the process is 4920.
    static std::uint32_t NextAutomaticSeed();

private:
    ParticleBuffer m_Particles;
    // Particles emitted into this system while its own step may be running; merged at the next merge point.
    ParticleBuffer m_SideParticles;
    std::unique_ptr<ParticleMainSettings> m_Settings;
};
