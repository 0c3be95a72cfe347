/*
 * Sorts the colour and alpha times together, drops repeats, so that no span is zero to divide by,
 * and samples the gradient at what remains.
 */
#include "Core/Math/OptimizedGradient.h"

void OptimizedGradient::Init(const Gradient& gradient)
{
    auto end = std::ranges::copy(gradient.GetColorTimes(), times.begin()).out;
    end = std::ranges::copy(gradient.GetAlphaTimes(), end).out;
    std::sort(times.begin(), end);
    count = static_cast<std::uint32_t>(std::unique(times.begin(), end) - times.begin());

    for (std::uint32_t i = 0; i < count; ++i)
        colors[i] = gradient.Evaluate(IntegerToNormalized(static_cast<std::uint16_t>(times[i])));
    // The 1 makes up for rounding down: 16777216 / 65535 gives 256, stored as 257.
    for (std::uint32_t i = 1; i < count; ++i)
        inverseLengths[i] = kInverseLengthOne / (times[i] - times[i - 1]) + 1;
}
