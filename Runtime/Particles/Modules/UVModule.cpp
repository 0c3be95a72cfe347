#include "Particles/Modules/UVModule.h"

#include "Particles/ParticleBuffer.h"
#include "Particles/ParticleRandom.h"
#include "Particles/SaturatingConvert.h"

#include <algorithm>
#include <cmath>

namespace
{
// Where row `row` starts, as a share of all cells. The drawing takes the cell as the whole part of the share times
// the cell count; the nearest float to row / tilesY can fall just short of that row, so it is raised until the
// row's first cell comes out.
float RowStart(std::int32_t row, std::int32_t tilesX, std::int32_t tilesY)
{
    const float cellCount = static_cast<float>(tilesX) * static_cast<float>(tilesY);
    const float firstCell = static_cast<float>(row) * static_cast<float>(tilesX);
    float start = static_cast<float>(row) / static_cast<float>(tilesY);
    for (int nudge = 0; nudge < 4 && std::trunc(start * cellCount) < firstCell; ++nudge)
        start = std::nextafter(start, 1.0f);
    return start;
}
} // namespace

void UVModule::Validate()
{
    animationType =
        std::clamp(animationType, static_cast<std::int32_t>(kWholeSheet), static_cast<std::int32_t>(kSingleRow));
    tilesX = std::max(tilesX, 1);
    tilesY = std::max(tilesY, 1);
    // A count of cycles that is not finite is refused.
    cycles = std::isfinite(cycles) ? std::max(std::trunc(cycles), 1.0f) : 1.0f;
    rowIndex = std::clamp(rowIndex, 0, tilesY - 1);
    frameOverTime.scalar = std::clamp(frameOverTime.scalar, 0.0f, 1.0f);
    frameOverTime.BuildTwoSegmentForms();
}

void UVModule::ComputeSheetPositions(const ParticleBuffer& particles, std::span<float> frames, std::size_t first,
                                     std::size_t end) const
{
    if (animationType != kWholeSheet && animationType != kSingleRow)
        return;
    // The share of one row; mathematically 1 / tilesY.
    const float rowWidth =
        static_cast<float>(tilesX) * (1.0f / (static_cast<float>(tilesX) * static_cast<float>(tilesY)));
    // The fixed row is taken as it is stored: recovering it from the row width rounds most rows one too low.
    const float fixedRowStart = RowStart(rowIndex, tilesX, tilesY);
    const std::int32_t lastRow = tilesY - 1;
    for (std::size_t i = first; i < end; ++i)
    {
        const float t = NormalizedAge(particles.totalLife[i], particles.remainingLife[i]);
        const float v =
            cycles * frameOverTime.Evaluate(t, ParticleRandom::ParticleValue(particles.seed[i], kFrameSalt));
        const float f = v - std::floor(v);
        if (animationType == kWholeSheet)
        {
            frames[i] = f;
            continue;
        }
        float rowStart = fixedRowStart;
        if (randomRow)
        {
            // The random value can be exactly 1, one row past the sheet.
            const float r = ParticleRandom::ParticleValue(particles.seed[i], kRowSalt);
            const std::int32_t row =
                std::min(SaturatingConvert<std::int32_t>(std::floor(static_cast<float>(tilesY) * r)), lastRow);
            rowStart = RowStart(row, tilesX, tilesY);
        }
        frames[i] = (rowStart + rowWidth) * f + (1.0f - f) * rowStart;
    }
}
