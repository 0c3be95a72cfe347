/*
 * Fills the scratch with colours, sizes and sheet positions for a range of particles, starting
 * from their base values and letting each enabled module change them in place. Indices are the
 * same in the particles and the scratch.
 */
#include "Particles/Modules/ColorBySpeedModule.h"
#include "Particles/Modules/ColorModule.h"
#include "Particles/Modules/SizeBySpeedModule.h"
#include "Particles/Modules/SizeModule.h"
#include "Particles/Modules/UVModule.h"
#include "Particles/ParticleRenderScratch.h"
#include "Particles/ParticleSystem.h"

#include <algorithm>

void ParticleSystem::ComputeRenderData(const ParticleBuffer& particles, ParticleRenderScratch& scratch,
                                       std::size_t first, std::size_t end) const
{
    // The base values must be copied first: the modules build on what the arrays hold, so a
    // repeated call would otherwise pile up its factors. The arrays must already reach `end`, as
    // copying does not grow them.
    std::copy(particles.baseColor.begin() + first, particles.baseColor.begin() + end, scratch.colors.begin() + first);
    std::copy(particles.baseSize.begin() + first, particles.baseSize.begin() + end, scratch.sizes.begin() + first);
    const std::span<ColorRGBA> colors(scratch.colors.data(), scratch.colors.size());
    const std::span<float> sizes(scratch.sizes.data(), scratch.sizes.size());
    if (m_ColorModule->enabled)
        m_ColorModule->MultiplyColors(particles, colors, first, end);
    if (m_ColorBySpeedModule->enabled)
        m_ColorBySpeedModule->MultiplyColorsBySpeed(particles, colors, first, end);
    if (m_SizeModule->enabled)
        m_SizeModule->ScaleSizes(particles, sizes, first, end);
    if (m_SizeBySpeedModule->enabled)
        m_SizeBySpeedModule->ScaleSizesBySpeed(particles, sizes, first, end);
    // If the frames cannot be allocated, colours and sizes are already complete.
    if (m_UVModule->enabled)
    {
        // Frames before `first` that no system wrote stay 0.
        if (!scratch.hasFrames && !scratch.AllocateFrames(scratch.colors.size()))
            return;
        m_UVModule->ComputeSheetPositions(particles, std::span<float>(scratch.frames.data(), scratch.frames.size()),
                                          first, end);
    }
    else if (scratch.hasFrames)
    {
        // Another system has brought frames into the shared scratch, so this range is reset to 0
        // rather than left with old values.
        std::fill(scratch.frames.begin() + first, scratch.frames.begin() + end, 0.0f);
    }
}

void ParticleSystem::GetUVTiles(int& x, int& y) const
{
    // Set first, so a disabled module yields one tile, the whole texture.
    x = 1;
    y = 1;
    if (m_UVModule->enabled)
        m_UVModule->GetTiles(x, y);
}
