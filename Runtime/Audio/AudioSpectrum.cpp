/*
 * Computes magnitudes per frequency from a block of samples. ComputeSpectrum checks the sizes,
 * weights each sample with WindowWeight, runs Transform in place and scales the lower half of the
 * result into the bins. Both helpers rely on that size check.
 */
#include "Audio/AudioSpectrum.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace
{
double WindowWeight(FFTWindow window, std::size_t index, std::size_t count)
{
    // Runs from 0 to 1 with both ends included. The caller's size check keeps count at 128 or
    // more, so the divisor is never zero.
    const double position = static_cast<double>(index) / static_cast<double>(count - 1);
    const double turn = 2.0 * std::numbers::pi * position;
    switch (window)
    {
    case FFTWindow::Rectangular:
        return 1.0;
    case FFTWindow::Triangle:
        return 1.0 - std::abs(2.0 * position - 1.0);
    case FFTWindow::Hamming:
        return 0.54 - 0.46 * std::cos(turn);
    case FFTWindow::Hanning:
        return 0.5 - 0.5 * std::cos(turn);
    case FFTWindow::Blackman:
        return 0.42 - 0.5 * std::cos(turn) + 0.08 * std::cos(2.0 * turn);
    case FFTWindow::BlackmanHarris:
        return 0.35875 - 0.48829 * std::cos(turn) + 0.14128 * std::cos(2.0 * turn) - 0.01168 * std::cos(3.0 * turn);
    }
    // Reached by a number outside the enum, which then weighs like the rectangular window.
    return 1.0;
}

// In place, radix 2; the size is a power of two.
void Transform(std::vector<std::complex<double>>& values)
{
    const std::size_t count = values.size();
    // Puts the values in bit-reversed order; `reversed` counts up from its top bit. With 8 values,
    // index 1 pairs with 4 and 3 with 6. Swapping only when index is smaller keeps a pair from
    // being swapped back.
    for (std::size_t index = 1, reversed = 0; index < count; ++index)
    {
        std::size_t bit = count >> 1;
        for (; (reversed & bit) != 0; bit >>= 1)
            reversed ^= bit;
        reversed ^= bit;
        if (index < reversed)
            std::swap(values[index], values[reversed]);
    }
    for (std::size_t length = 2; length <= count; length <<= 1)
    {
        // The rotation for one step; multiplying `turn` by it saves a sine and cosine per pair.
        const std::complex<double> unit = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(length));
        for (std::size_t start = 0; start < count; start += length)
        {
            std::complex<double> turn = 1.0;
            for (std::size_t offset = 0; offset < length / 2; ++offset)
            {
                const std::complex<double> even = values[start + offset];
                const std::complex<double> odd = values[start + offset + length / 2] * turn;
                values[start + offset] = even + odd;
                values[start + offset + length / 2] = even - odd;
                turn *= unit;
            }
        }
    }
}
} // namespace

bool ComputeSpectrum(std::span<const float> signal, FFTWindow window, std::span<float> bins)
{
    const std::size_t count = bins.size();
    // The mask test refuses sizes such as 96, where 96 & 95 is 64. It also makes the doubled size
    // the power of two that Transform needs.
    if (count < 64 || count > 8192 || (count & (count - 1)) != 0 || signal.size() != 2 * count)
        return false;
    std::vector<std::complex<double>> values(signal.size());
    for (std::size_t index = 0; index < signal.size(); ++index)
        values[index] = signal[index] * WindowWeight(window, index, signal.size());
    // The input is real, so the upper half of the result mirrors the lower, and only the first
    // `count` values are read.
    Transform(values);
    // A full-scale sine in the middle of a bin reads about 0.5 there with the rectangular window.
    for (std::size_t bin = 0; bin < count; ++bin)
        bins[bin] = static_cast<float>(std::abs(values[bin]) / static_cast<double>(signal.size()));
    return true;
}
