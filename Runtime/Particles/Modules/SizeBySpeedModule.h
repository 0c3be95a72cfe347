// Size over a particle's speed: at draw time each particle's size is multiplied by a curve over its speed mapped from
// "range" into 0..1 (negative values count as 0). It changes only the drawn sizes. Main thread, at draw time.
#pragma once

#include "Core/Math/Vector2f.h"
#include "Particles/MinMaxCurve.h"
#include "Particles/ParticleSystemModule.h"

#include <cstddef>
#include <span>

class ParticleBuffer;

class SizeBySpeedModule final : public ParticleSystemModule
{
public:
    static constexpr std::uint32_t kCurveSalt = 0xF3857F6Fu;
    // The smallest width of the speed range, so that the mapping never divides by zero.
    static constexpr float kMinRangeWidth = 0.001f;

    SizeBySpeedModule() : ParticleSystemModule(false) {}

    static constexpr const char* GetTypeString() { return "SizeBySpeedModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(curve, "curve");
        transfer.Transfer(range, "range");
    }

    // Keeps the range's low end below its high end.
    void Validate();
    void ScaleSizesBySpeed(const ParticleBuffer& particles, std::span<float> sizes, std::size_t first,
                           std::size_t end) const;

    MinMaxCurve curve;
    // Speeds that map to curve times 0 and 1.
    Vector2f range{0.0f, 1.0f};
};
