// Colour over a particle's life: at draw time each particle's colour is tinted by a gradient over its normalised age.
// A particle keeps its blend between two gradients or colours for its whole life. It changes only the drawn
// colours, never the particles. Main thread, at draw time.
#pragma once

#include "Core/Math/ColorRGBA.h"
#include "Particles/MinMaxGradient.h"
#include "Particles/ParticleSystemModule.h"

#include <cstddef>
#include <cstdint>
#include <span>

class ParticleBuffer;

class ColorModule final : public ParticleSystemModule
{
public:
    static constexpr std::uint32_t kColorSalt = 0x591BC05Cu;

    ColorModule() : ParticleSystemModule(false) {}

    static constexpr const char* GetTypeString() { return "ColorModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(gradient, "gradient");
    }

    // Tints colors[first, end), index-aligned with `particles`.
    void MultiplyColors(const ParticleBuffer& particles, std::span<ColorRGBA> colors, std::size_t first,
                        std::size_t end) const;

    MinMaxGradient gradient;
};
