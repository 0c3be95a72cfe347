// Which cell of a texture sheet particles show. Not built yet: it reads only its switch and does nothing.
#pragma once

#include "Particles/ParticleSystemModule.h"

#include <cstddef>
#include <span>

class ParticleBuffer;
class ParticleSystem;
struct ParticleMainSettings;
struct ParticleRunState;

class UVModule final : public ParticleSystemModule
{
public:
    UVModule() : ParticleSystemModule(false) {}

    static constexpr const char* GetTypeString() { return "UVModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        // Not built yet: stays off whatever is stored.
        enabled = false;
    }

    void Validate();
    void ComputeSheetPositions(const ParticleBuffer& particles, std::span<float> frames, std::size_t first,
                               std::size_t end) const;
    void GetTiles(int& x, int& y) const;
};
