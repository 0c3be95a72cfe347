// Size over a particle's life: at draw time each particle's size is multiplied by a curve over its normalised age
// (negative values count as 0). It changes only the drawn sizes, never the particles. Main thread, at draw time.
#pragma once

#include "Particles/MinMaxCurve.h"
#include "Particles/ParticleSystemModule.h"

#include <cstddef>
#include <span>

class ParticleBuffer;

class SizeModule final : public ParticleSystemModule
{
public:
    static constexpr std::uint32_t kCurveSalt = 0x8D2C8431u;

    SizeModule() : ParticleSystemModule(false) {}

    static constexpr const char* GetTypeString() { return "SizeModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(curve, "curve");
    }

    // Multiplies sizes[first, end), index-aligned with `particles`.
    void ScaleSizes(const ParticleBuffer& particles, std::span<float> sizes, std::size_t first, std::size_t end) const;

    MinMaxCurve curve;
};
