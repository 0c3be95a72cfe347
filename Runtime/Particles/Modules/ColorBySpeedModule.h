// Colour over a particle's speed: at draw time each particle's colour is tinted by a gradient over its speed mapped
// from "range" into 0..1. It changes only the drawn colours. Main thread, at draw time.
#pragma once

#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Vector2f.h"
#include "Particles/MinMaxGradient.h"
#include "Particles/ParticleSystemModule.h"

#include <cstddef>
#include <cstdint>
#include <span>

class ParticleBuffer;

class ColorBySpeedModule final : public ParticleSystemModule
{
public:
    static constexpr std::uint32_t kColorSalt = 0x40EB95E4u;
    static constexpr float kMinRangeWidth = 0.001f;

    ColorBySpeedModule() : ParticleSystemModule(false) {}

    static constexpr const char* GetTypeString() { return "ColorBySpeedModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(gradient, "gradient");
        transfer.Transfer(range, "range");
    }

    // Keeps the range's low end below its high end.
    void Validate();
    void MultiplyColorsBySpeed(const ParticleBuffer& particles, std::span<ColorRGBA> colors, std::size_t first,
                               std::size_t end) const;

    MinMaxGradient gradient;
    // Speeds that map to gradient times 0 and 1.
    Vector2f range{0.0f, 1.0f};
};
