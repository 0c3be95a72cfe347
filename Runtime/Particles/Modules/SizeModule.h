// The size of particles over their life. Not built yet: it reads only its switch and does nothing.
#pragma once

#include "Particles/MinMaxCurve.h"
#include "Particles/ParticleSystemModule.h"

#include <cstddef>
#include <span>

class ParticleBuffer;
class ParticleSystem;
struct ParticleMainSettings;
struct ParticleRunState;

class SizeModule final : public ParticleSystemModule
{
public:
    SizeModule() : ParticleSystemModule(false) {}

    static constexpr const char* GetTypeString() { return "SizeModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        // Not built yet: stays off whatever is stored.
        enabled = false;
    }

    void ScaleSizes(const ParticleBuffer& particles, std::span<float> sizes, std::size_t first, std::size_t end) const;

    MinMaxCurve curve;
};
