// The colour of particles over their speed. Not built yet: it reads only its switch and does nothing.
#pragma once

#include "Core/Math/ColorRGBA.h"
#include "Particles/ParticleSystemModule.h"

#include <cstddef>
#include <span>

class ParticleBuffer;
class ParticleSystem;
struct ParticleMainSettings;
struct ParticleRunState;

class ColorBySpeedModule final : public ParticleSystemModule
{
public:
    ColorBySpeedModule() : ParticleSystemModule(false) {}

    static constexpr const char* GetTypeString() { return "ColorBySpeedModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        // Not built yet: stays off whatever is stored.
        enabled = false;
    }

    void Validate();
    void MultiplyColorsBySpeed(const ParticleBuffer& particles, std::span<ColorRGBA> colors, std::size_t first,
                               std::size_t end) const;
};
