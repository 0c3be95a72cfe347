/*
 * Tints a slice of draw colours in place by each particle's speed, taken from its own and its
 * extra motion together.
 */
#include "Particles/Modules/ColorBySpeedModule.h"

#include "Particles/Modules/GradientTable.h"
#include "Particles/Modules/ModuleCurve.h"
#include "Particles/ParticleBuffer.h"

#include <algorithm>

void ColorBySpeedModule::Validate()
{
    // Only the low end moves: 5..5 becomes 4.999..5.
    range.x = std::min(range.x, range.y - kMinRangeWidth);
}

void ColorBySpeedModule::MultiplyColorsBySpeed(const ParticleBuffer& particles, std::span<ColorRGBA> colors,
                                               std::size_t first, std::size_t end) const
{
    // The division needs a non-zero width. Range 2..6 gives scale 0.25 and offset -0.5, so speed 4
    // lands at 0.5.
    const float scale = 1.0f / (range.y - range.x);
    const float offset = -range.x * scale;
    const PreparedGradient prepared(gradient);
    for (std::size_t i = first; i < end; ++i)
    {
        const float speed = Magnitude(particles.motion[i] + particles.extraMotion[i]);
        const ColorRGBA tint =
            prepared.Evaluate(MapSpeed(speed, scale, offset), ParticleRandomByte(particles.seed[i], kColorSalt));
        colors[i] = MultiplyColor(colors[i], tint);
    }
}
