// A colour over the time 0..1, given by two to eight colour keys and, apart from them, two to eight alpha keys.
// A plain value of 66 bytes: channels are bytes and times 16-bit words. Any thread may read it.
#pragma once

#include "Core/Math/ColorRGBA.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// Keys as scripts see them. A colour key's alpha is not used.
struct GradientColorKey
{
    ColorRGBAf color;
    float time = 0.0f;
};

struct GradientAlphaKey
{
    float alpha = 0.0f;
    float time = 0.0f;
};

class Gradient
{
public:
    static constexpr std::uint8_t kMinKeys = 2;
    static constexpr std::uint8_t kMaxKeys = 8;

    Gradient() { InitDefaults(); }

    bool operator==(const Gradient&) const = default;

    // Opaque white throughout.
    void InitDefaults();

    // These keep the first eight keys and sort them by time; equal times stay in the given order. A single key
    // is spread over the whole time, and so is the present first key when none is given.
    void SetColorKeys(std::span<const GradientColorKey> keys);
    void SetAlphaKeys(std::span<const GradientAlphaKey> keys);
    void SetKeys(std::span<const GradientColorKey> colorKeys, std::span<const GradientAlphaKey> alphaKeys);

    // One entry for each key, 0..65535 for 0..1.
    std::span<const std::uint16_t> GetColorTimes() const { return {m_ColorTimes.data(), m_NumColorKeys}; }
    std::span<const std::uint16_t> GetAlphaTimes() const { return {m_AlphaTimes.data(), m_NumAlphaKeys}; }

    // `index` is below the size of the matching list of times. A colour key comes back opaque.
    GradientColorKey GetColorKey(std::size_t index) const;
    GradientAlphaKey GetAlphaKey(std::size_t index) const;

    // Before the first key and after the last their values hold.
    ColorRGBA Evaluate(float time) const;

    static constexpr const char* GetTypeString() { return "GradientNEW"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void RepairColorKeyCount();
    void RepairAlphaKeyCount();

    // Entry i holds the r, g and b of colour key i and the a of alpha key i.
    std::array<ColorRGBA, kMaxKeys> m_Keys;
    std::array<std::uint16_t, kMaxKeys> m_ColorTimes;
    std::array<std::uint16_t, kMaxKeys> m_AlphaTimes;
    std::uint8_t m_NumColorKeys;
    std::uint8_t m_NumAlphaKeys;
};

template <class TransferFunction>
void Gradient::Transfer(TransferFunction& transfer)
{
    const auto transferEach = [&](auto& values, const std::array<const char*, kMaxKeys>& names) {
        for (std::size_t i = 0; i < kMaxKeys; ++i)
            transfer.Transfer(values[i], names[i]);
    };
    transferEach(m_Keys, {"key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7"});
    transferEach(m_ColorTimes, {"ctime0", "ctime1", "ctime2", "ctime3", "ctime4", "ctime5", "ctime6", "ctime7"});
    transferEach(m_AlphaTimes, {"atime0", "atime1", "atime2", "atime3", "atime4", "atime5", "atime6", "atime7"});
    transfer.Transfer(m_NumColorKeys, "m_NumColorKeys");
    transfer.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys");
    transfer.Align();

    if constexpr (TransferFunction::IsReading())
    {
        RepairColorKeyCount();
        RepairAlphaKeyCount();
    }
}
