// The spectrum of the newest output samples, for level meters and visualisers: a window, a fast Fourier transform
// over twice as many samples as bins, and each bin's magnitude. Bin k covers the frequencies around
// k * rate / (2 * bins). Any thread; main thread in practice.
#pragma once

#include <cstdint>
#include <span>

enum class FFTWindow : std::int32_t
{
    Rectangular = 0,
    Triangle = 1,
    Hamming = 2,
    Hanning = 3,
    Blackman = 4,
    BlackmanHarris = 5,
};

// `bins.size()` must be a power of two from 64 to 8192, else false is answered and nothing is written. `signal`
// holds 2 * bins.size() samples, oldest first.
bool ComputeSpectrum(std::span<const float> signal, FFTWindow window, std::span<float> bins);
