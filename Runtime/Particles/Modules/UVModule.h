// Texture-sheet animation: which cell of a sheet of "tilesX" by "tilesY" cells a particle shows over its life, either
// running through the whole sheet or along one row (a fixed one or one chosen per particle). At draw time it writes
// each particle's position on the sheet as a share of all cells, numbered row by row; the renderer turns that into a
// cell. Main thread, at draw time.
#pragma once

#include "Particles/MinMaxCurve.h"
#include "Particles/ParticleSystemModule.h"

#include <cstddef>
#include <cstdint>
#include <span>

class ParticleBuffer;

class UVModule final : public ParticleSystemModule
{
public:
    static constexpr std::uint32_t kFrameSalt = 0x13740583u;
    static constexpr std::uint32_t kRowSalt = 0xAF502044u;

    enum AnimationType : std::int32_t
    {
        kWholeSheet = 0,
        kSingleRow = 1,
    };

    UVModule() : ParticleSystemModule(false) {}

    static constexpr const char* GetTypeString() { return "UVModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(frameOverTime, "frameOverTime");
        transfer.Transfer(tilesX, "tilesX");
        transfer.Transfer(tilesY, "tilesY");
        transfer.Transfer(animationType, "animationType");
        transfer.Transfer(rowIndex, "rowIndex");
        transfer.Transfer(cycles, "cycles");
        transfer.Transfer(randomRow, "randomRow");
        transfer.Align();
    }

    // Brings the settings into range: at least one cell each way, whole cycles of at least one, a row on the sheet.
    void Validate();
    // Writes frames[first, end), index-aligned with `particles`.
    void ComputeSheetPositions(const ParticleBuffer& particles, std::span<float> frames, std::size_t first,
                               std::size_t end) const;
    void GetTiles(int& x, int& y) const
    {
        x = tilesX;
        y = tilesY;
    }

    // The position in the animation over the particle's life, 0..1.
    MinMaxCurve frameOverTime;
    std::int32_t tilesX = 1;
    std::int32_t tilesY = 1;
    std::int32_t animationType = kWholeSheet;
    // The row of a single-row animation without "randomRow".
    std::int32_t rowIndex = 0;
    // How often the animation runs in a particle's life.
    float cycles = 1.0f;
    bool randomRow = true;
};
