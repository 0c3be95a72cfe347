#include "Particles/ParticleSystem.h"

#include "Objects/Transfer/Transfers.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{
// A stored value that is not finite takes the default; a finite one is raised to `minimum`.
float ClampStored(float value, float fallback, float minimum)
{
    if (!std::isfinite(value))
        return fallback;
    return value < minimum ? minimum : value;
}

std::atomic<std::uint32_t> s_AutomaticSeed{4919};
} // namespace

void ParticleMainSettings::Clamp()
{
    const ParticleMainSettings defaults;
    lengthInSec = ClampStored(lengthInSec, defaults.lengthInSec, kMinLengthInSec);
    startDelay = ClampStored(startDelay, defaults.startDelay, 0.0f);
    speed = ClampStored(speed, defaults.speed, 0.0f);
}

ParticleSystem::ParticleSystem(MemoryLabel label) : Super(label), m_Settings(std::make_unique<ParticleMainSettings>())
{
}

ParticleSystem::~ParticleSystem() = default;

std::uint32_t ParticleSystem::NextAutomaticSeed()
{
    return ++s_AutomaticSeed;
}

void ParticleSystem::ComputeRenderData(std::span<ColorRGBA> colors, std::span<float> sizes, std::size_t first,
                                       std::size_t end) const
{
    std::copy(m_Particles.baseColor.begin() + first, m_Particles.baseColor.begin() + end, colors.begin() + first);
    std::copy(m_Particles.baseSize.begin() + first, m_Particles.baseSize.begin() + end, sizes.begin() + first);
}

template <class TransferFunction>
void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    ParticleMainSettings& settings = *m_Settings;
    transfer.Transfer(settings.lengthInSec, "lengthInSec");
    transfer.Transfer(settings.startDelay, "startDelay");
    transfer.Transfer(settings.speed, "speed");
    transfer.Transfer(settings.randomSeed, "randomSeed");
    transfer.Transfer(settings.looping, "looping");
    transfer.Transfer(settings.prewarm, "prewarm");
    transfer.Transfer(settings.playOnAwake, "playOnAwake");
    transfer.Transfer(settings.moveWithTransform, "moveWithTransform");
    transfer.Align();
    settings.Clamp();
}

INSTANTIATE_OBJECT_TRANSFER(ParticleSystem);
