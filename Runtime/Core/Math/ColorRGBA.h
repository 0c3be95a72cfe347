// The two forms of a colour: four floats where 1 is full intensity, and four bytes where 255 is. Plain values,
// transparent black unless given. Both are stored under one type name and told apart by version.
#pragma once

#include "Core/Math/Scalar.h"
#include "Core/TransferMetaFlags.h"

#include <bit>
#include <cstdint>

struct ColorRGBAf
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr bool operator==(const ColorRGBAf&) const = default;

    static constexpr const char* GetTypeString() { return "ColorRGBA"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.AddMetaFlag(kMetaCompactValue);
        transfer.Transfer(r, "r", kMetaHidden);
        transfer.Transfer(g, "g", kMetaHidden);
        transfer.Transfer(b, "b", kMetaHidden);
        transfer.Transfer(a, "a", kMetaHidden);
    }
};

struct ColorRGBA
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr bool operator==(const ColorRGBA&) const = default;

    // Clamps each channel and rounds half up; NaN gives 0.
    constexpr ColorRGBA& FromColorRGBAf(const ColorRGBAf& color)
    {
        r = NormalizedToInteger<std::uint8_t>(color.r);
        g = NormalizedToInteger<std::uint8_t>(color.g);
        b = NormalizedToInteger<std::uint8_t>(color.b);
        a = NormalizedToInteger<std::uint8_t>(color.a);
        return *this;
    }

    constexpr ColorRGBAf ToColorRGBAf() const
    {
        return {IntegerToNormalized(r), IntegerToNormalized(g), IntegerToNormalized(b), IntegerToNormalized(a)};
    }

    static constexpr const char* GetTypeString() { return "ColorRGBA"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        auto packed = std::bit_cast<std::uint32_t>(*this);
        transfer.Transfer(packed, "rgba", kMetaHidden);
        if constexpr (TransferFunction::IsReading())
            *this = std::bit_cast<ColorRGBA>(packed);
    }
};
