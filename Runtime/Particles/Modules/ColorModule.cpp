/*
 * Prepares the gradient once per call, then multiplies the tint into the colours already there, so
 * the caller must fill them first and a second call would tint them twice.
 */
#include "Particles/Modules/ColorModule.h"

#include "Particles/Modules/GradientTable.h"
#include "Particles/ParticleBuffer.h"

void ColorModule::MultiplyColors(const ParticleBuffer& particles, std::span<ColorRGBA> colors, std::size_t first,
                                 std::size_t end) const
{
    const PreparedGradient prepared(gradient);
    for (std::size_t i = first; i < end; ++i)
    {
        const float t = NormalizedAge(particles.totalLife[i], particles.remainingLife[i]);
        const ColorRGBA tint = prepared.Evaluate(t, ParticleRandomByte(particles.seed[i], kColorSalt));
        colors[i] = MultiplyColor(colors[i], tint);
    }
}
