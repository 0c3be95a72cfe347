// A colour that varies over a particle's age: one colour, one gradient, or a random blend between two colours or two
// gradients chosen by a byte. Plain data: read on the main thread, evaluated on any thread.
#pragma once

#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Gradient.h"
#include "Core/Math/OptimizedGradient.h"

#include <cstdint>

enum MinMaxGradientState : std::int16_t
{
    kGradientColor = 0,
    kGradientGradient = 1,
    kGradientRandomBetweenColors = 2,
    kGradientRandomBetweenGradients = 3,
};

class MinMaxGradient
{
public:
    MinMaxGradient() { Prepare(); }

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
        if constexpr (TransferFunction::IsReading())
            Prepare();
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

    // Builds the fixed-point tables of both gradients that EvaluatePrepared reads. Main thread, after the gradients
    // changed.
    void Prepare()
    {
        m_PreparedMax.Init(maxGradient);
        m_PreparedMin.Init(minGradient);
    }

    // As Evaluate, from the tables of Prepare; for inner loops.
    ColorRGBA EvaluatePrepared(float t, std::uint8_t b) const
    {
        switch (minMaxState)
        {
        case kGradientGradient:
            return EvaluateTable(m_PreparedMax, t);
        case kGradientRandomBetweenColors:
            return Blend(minColor, maxColor, b);
        case kGradientRandomBetweenGradients:
            return Blend(EvaluateTable(m_PreparedMin, t), EvaluateTable(m_PreparedMax, t), b);
        default:
            return maxColor;
        }
    }

    // A prepared table at time `t` (0..1): the colours of the two entries around it, blended in fixed point.
    static ColorRGBA EvaluateTable(const OptimizedGradient& table, float t)
    {
        if (table.count == 0)
            return {255, 255, 255, 255};
        const float clamped = t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;
        const auto time = static_cast<std::uint32_t>(clamped * 65535.0f);
        if (time <= table.times[0])
            return table.colors[0];
        std::uint32_t i = 1;
        while (i < table.count && table.times[i] < time)
            ++i;
        if (i >= table.count)
            return table.colors[table.count - 1];
        // 0..256 across the span.
        const std::uint32_t fraction = ((time - table.times[i - 1]) * table.inverseLengths[i]) >> 16;
        const auto channel = [fraction](std::uint8_t from, std::uint8_t to) {
            const int difference = static_cast<int>(to) - static_cast<int>(from);
            return static_cast<std::uint8_t>(from + ((difference * static_cast<int>(fraction)) >> 8));
        };
        const ColorRGBA& a = table.colors[i - 1];
        const ColorRGBA& c = table.colors[i];
        return {channel(a.r, c.r), channel(a.g, c.g), channel(a.b, c.b), channel(a.a, c.a)};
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

private:
    OptimizedGradient m_PreparedMax;
    OptimizedGradient m_PreparedMin;
};
