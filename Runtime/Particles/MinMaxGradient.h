// A colour that varies over a particle's age: one colour, one gradient, or a random blend between two colours or two
// gradients chosen by a byte. Plain data: read on the main thread, evaluated on any thread.
#pragma once

#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Gradient.h"

#include <cstdint>

enum MinMaxGradientState : std::int16_t
{
    kGradientColor = 0,
    kGradientGradient = 1,
    kGradientRandomBetweenColors = 2,
    kGradientRandomBetweenGradients = 3,
};

struct MinMaxGradient
{
    static constexpr const char* GetTypeString() { return "MinMaxGradient"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(maxGradient, "maxGradient");
        transfer.Transfer(minGradient, "minGradient");
        transfer.Transfer(minColor, "minColor");
        transfer.Transfer(maxColor, "maxColor");
        transfer.Transfer(minMaxState, "minMaxState");
        transfer.Align();
    }

    // The colour at age `t`, with the random byte `b` choosing within a random state.
    ColorRGBA Evaluate(float t, std::uint8_t b) const
    {
        switch (minMaxState)
        {
        case kGradientGradient:
            return maxGradient.Evaluate(t);
        case kGradientRandomBetweenColors:
            return Blend(minColor, maxColor, b);
        case kGradientRandomBetweenGradients:
            return Blend(minGradient.Evaluate(t), maxGradient.Evaluate(t), b);
        default:
            return maxColor;
        }
    }

    // Per channel low + floor(b * (high - low) / 256), in signed arithmetic.
    static ColorRGBA Blend(ColorRGBA low, ColorRGBA high, std::uint8_t b)
    {
        const auto channel = [b](std::uint8_t from, std::uint8_t to) {
            const int difference = static_cast<int>(to) - static_cast<int>(from);
            return static_cast<std::uint8_t>(from + (b * difference) / 256 - ((b * difference) % 256 < 0 ? 1 : 0));
        };
        return {channel(low.r, high.r), channel(low.g, high.g), channel(low.b, high.b), channel(low.a, high.a)};
    }

    Gradient maxGradient;
    Gradient minGradient;
    ColorRGBA minColor{255, 255, 255, 255};
    ColorRGBA maxColor{255, 255, 255, 255};
    std::int16_t minMaxState = kGradientColor;
};
