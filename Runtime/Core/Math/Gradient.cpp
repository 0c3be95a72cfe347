/*
 * Keeps colour and alpha as two independent tracks in one array of keys: slot i holds the RGB of
 * colour key i and the alpha of alpha key i, whose times may differ. The setters round keys to
 * integers, sort them by time and repair a count that is too low. Evaluation depends on that
 * order, rounds its time the same way, finds a blend in each track and mixes in integers.
 */
#include "Core/Math/Gradient.h"

namespace
{
constexpr std::uint16_t kEndTime = std::numeric_limits<std::uint16_t>::max();
constexpr ColorRGBA kOpaqueWhite{255, 255, 255, 255};
constexpr int kWeightBits = 8;

// A place between two keys. The weight of the right one is in 256ths.
struct KeyBlend
{
    std::size_t left;
    std::size_t right;
    int weight;
};

// The times must be ascending and not empty.
KeyBlend FindBlend(std::span<const std::uint16_t> times, int time)
{
    if (time <= times.front())
        return {0, 0, 0};
    for (std::size_t right = 1; right < times.size(); ++right)
    {
        const int start = times[right - 1];
        // Time is already known to be greater than `start`, so the divisor is positive even when
        // keys share a time. Between 0 and 65535, time 32768 gives 8388608 / 65535 = 128, half of
        // 256.
        if (time <= times[right])
            return {right - 1, right, ((time - start) << kWeightBits) / (times[right] - start)};
    }
    return {times.size() - 1, times.size() - 1, 0};
}

// Calls store(position, key, storedTime) for the keys that fit, in order of stored time, and answers how many.
template <class Key, class Store>
std::uint8_t StoreSorted(std::span<const Key> keys, Store store)
{
    // Surplus keys are dropped in the order given, before sorting, whatever their times.
    const auto count = static_cast<std::uint8_t>(std::min<std::size_t>(keys.size(), Gradient::kMaxKeys));
    const auto storedTime = [](const Key& key) { return NormalizedToInteger<std::uint16_t>(key.time); };

    std::array<Key, Gradient::kMaxKeys> sorted;
    std::copy_n(keys.begin(), count, sorted.begin());
    // Sorting by the stored time keeps the given order of keys whose times round to the same
    // number.
    std::ranges::stable_sort(std::span(sorted).first(count), {}, storedTime);
    for (std::size_t i = 0; i < count; ++i)
        store(i, sorted[i], storedTime(sorted[i]));
    return count;
}

void CopyColorChannels(const ColorRGBA& from, ColorRGBA& to)
{
    to = {from.r, from.g, from.b, to.a};
}
} // namespace

void Gradient::InitDefaults()
{
    m_Keys = {kOpaqueWhite, kOpaqueWhite};
    m_ColorTimes = {0, kEndTime};
    m_AlphaTimes = {0, kEndTime};
    m_NumColorKeys = kMinKeys;
    m_NumAlphaKeys = kMinKeys;
}

void Gradient::SetColorKeys(std::span<const GradientColorKey> keys)
{
    m_NumColorKeys = StoreSorted(keys, [this](std::size_t i, const GradientColorKey& key, std::uint16_t time) {
        CopyColorChannels(ColorRGBA().FromColorRGBAf(key.color), m_Keys[i]);
        m_ColorTimes[i] = time;
    });
    RepairColorKeyCount();
}

void Gradient::SetAlphaKeys(std::span<const GradientAlphaKey> keys)
{
    m_NumAlphaKeys = StoreSorted(keys, [this](std::size_t i, const GradientAlphaKey& key, std::uint16_t time) {
        m_Keys[i].a = NormalizedToInteger<std::uint8_t>(key.alpha);
        m_AlphaTimes[i] = time;
    });
    RepairAlphaKeyCount();
}

void Gradient::SetKeys(std::span<const GradientColorKey> colorKeys, std::span<const GradientAlphaKey> alphaKeys)
{
    SetColorKeys(colorKeys);
    SetAlphaKeys(alphaKeys);
}

GradientColorKey Gradient::GetColorKey(std::size_t index) const
{
    // The alpha in this slot belongs to the other track, so it is not passed on.
    ColorRGBAf color = m_Keys[index].ToColorRGBAf();
    color.a = 1.0f;
    return {color, IntegerToNormalized(m_ColorTimes[index])};
}

GradientAlphaKey Gradient::GetAlphaKey(std::size_t index) const
{
    return {IntegerToNormalized(m_Keys[index].a), IntegerToNormalized(m_AlphaTimes[index])};
}

ColorRGBA Gradient::Evaluate(float time) const
{
    const auto mix = [this](const KeyBlend& blend, std::uint8_t ColorRGBA::*channel) {
        const int left = m_Keys[blend.left].*channel;
        const int right = m_Keys[blend.right].*channel;
        // The shift rounds down for falling channels too: from 255 to 0 at weight 128, -32640 >> 8
        // is -128, which gives 127. Weight 256 gives the right key exactly.
        return static_cast<std::uint8_t>(left + (((right - left) * blend.weight) >> kWeightBits));
    };
    const int storedTime = NormalizedToInteger<std::uint16_t>(time);
    const KeyBlend color = FindBlend(GetColorTimes(), storedTime);
    const KeyBlend alpha = FindBlend(GetAlphaTimes(), storedTime);
    return {mix(color, &ColorRGBA::r), mix(color, &ColorRGBA::g), mix(color, &ColorRGBA::b), mix(alpha, &ColorRGBA::a)};
}

void Gradient::RepairColorKeyCount()
{
    // A single key is spread over the whole range, so its own time is lost. With no keys given,
    // the colour already in slot 0 is used.
    if (m_NumColorKeys < kMinKeys)
    {
        CopyColorChannels(m_Keys[0], m_Keys[1]);
        m_ColorTimes[0] = 0;
        m_ColorTimes[1] = kEndTime;
    }
    m_NumColorKeys = std::clamp(m_NumColorKeys, kMinKeys, kMaxKeys);
}

void Gradient::RepairAlphaKeyCount()
{
    if (m_NumAlphaKeys < kMinKeys)
    {
        // Only alpha is copied, since the rest of slot 1 belongs to the colour track.
        m_Keys[1].a = m_Keys[0].a;
        m_AlphaTimes[0] = 0;
        m_AlphaTimes[1] = kEndTime;
    }
    m_NumAlphaKeys = std::clamp(m_NumAlphaKeys, kMinKeys, kMaxKeys);
}
