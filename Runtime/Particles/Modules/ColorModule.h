// The colour of particles over their life. Not built yet: it reads only its switch and does nothing.
#pragma once

#include "Core/Math/ColorRGBA.h"
#include "Particles/ParticleSystemModule.h"

#include <cstddef>
#include <span>

class ParticleBuffer;
class ParticleSystem;
struct ParticleMainSettings;
struct ParticleRunState;

class ColorModule final : public ParticleSystemModule
{
public:
    ColorModule() : ParticleSystemModule(false) {}

    static constexpr const char* GetTypeString() { return "ColorModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        // Not built yet: stays off whatever is stored.
        enabled = false;
    }

    void MultiplyColors(const ParticleBuffer& particles, std::span<ColorRGBA> colors, std::size_t first,
                        std::size_t end) const;
};
