/*
 * Copies pixels between integer layouts, either one to one or with resampling. BlitSurfaces checks
 * both surfaces, then sends differing sizes in scale mode to Resample and everything else to
 * CopyOverlap. Pixels pass from a reading PixelCodec to a writing one as four 8-bit channels,
 * except that CopyOverlap moves raw bytes when the layouts are equal. The surfaces' memory stays
 * with the caller.
 */
#include "Graphics/Device/BlitSurfaces.h"

#include "Core/Log/Log.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
constexpr int kRed = 0;
constexpr int kGreen = 1;
constexpr int kBlue = 2;
constexpr int kAlpha = 3;
constexpr int kFullChannel = 255;
constexpr int kGreyShift = 16;

// Red, green and blue weights of the grey value, as fixed-point 16.16 per 8-bit channel value.
struct GreyTable
{
    std::array<std::array<std::uint32_t, 256>, 3> weights{};

    GreyTable()
    {
        // The weights add up to 1, so a pixel with equal channels keeps its value as grey. Red 255
        // is stored as 76.245 * 65536, rounded to 4996792.
        constexpr std::array<double, 3> kWeights{0.299, 0.587, 0.114};
        for (int channel = 0; channel < 3; ++channel)
        {
            for (int value = 0; value < 256; ++value)
                weights[channel][value] =
                    static_cast<std::uint32_t>(kWeights[channel] * value * (1 << kGreyShift) + 0.5);
        }
    }

    int Grey(int red, int green, int blue) const
    {
        const std::uint32_t sum = weights[kRed][red] + weights[kGreen][green] + weights[kBlue][blue];
        // Adding half a unit before the shift rounds to nearest: pure red is 76.245 and gives 76.
        // The cap keeps the result within 8 bits.
        return std::min<int>(kFullChannel, static_cast<int>((sum + (1u << (kGreyShift - 1))) >> kGreyShift));
    }
};

const GreyTable& GetGreyTable()
{
    // C++ builds a local static once even when several threads make the first call together.
    static const GreyTable table;
    return table;
}

int BytesPerPixel(const BlitPixelLayout& layout)
{
    return layout.bitsPerPixel / 8;
}

bool IsAlphaOnly(const BlitPixelLayout& layout)
{
    return layout.masks[kAlpha] != 0 && layout.masks[kRed] == 0 && layout.masks[kGreen] == 0 &&
           layout.masks[kBlue] == 0;
}

std::uint32_t LoadWord(const std::uint8_t* pixel, int bytes)
{
    // The first byte becomes the lowest, whatever the host's byte order or the pixel's alignment:
    // bytes 11 22 33 (hex) load as 0x332211. StoreWord is the exact reverse.
    std::uint32_t word = 0;
    for (int i = 0; i < bytes; ++i)
        word |= std::uint32_t{pixel[i]} << (8 * i);
    return word;
}

void StoreWord(std::uint8_t* pixel, int bytes, std::uint32_t word)
{
    for (int i = 0; i < bytes; ++i)
        pixel[i] = static_cast<std::uint8_t>(word >> (8 * i));
}

// Reads and writes pixels of one layout as four 8-bit channels.
class PixelCodec
{
public:
    explicit PixelCodec(const BlitPixelLayout& layout) : m_Layout(layout), m_Bytes(BytesPerPixel(layout))
    {
        for (int channel = 0; channel < 4; ++channel)
        {
            const std::uint32_t mask = layout.masks[channel];
            // The channel's largest value, for example 31 for mask 0xF800 with low bit 11. Zero
            // marks an absent channel, which also keeps Read from dividing by it.
            m_Max[channel] = mask == 0 ? 0 : static_cast<int>(mask >> layout.lowBits[channel]);
        }
    }

    std::array<int, 4> Read(const std::uint8_t* pixel, bool greyForAlpha) const
    {
        const std::uint32_t word = LoadWord(pixel, m_Bytes);
        std::array<int, 4> rgba{};
        for (int channel = 0; channel < 4; ++channel)
        {
            if (m_Max[channel] == 0)
            {
                rgba[channel] = kFullChannel;
                continue;
            }
            const std::uint32_t value = (word & m_Layout.masks[channel]) >> m_Layout.lowBits[channel];
            // Scales to 0..255 and rounds to nearest: 16 in a 5-bit channel gives (4080 + 15) / 31
            // = 132.
            rgba[channel] = static_cast<int>((value * kFullChannel + m_Max[channel] / 2) / m_Max[channel]);
        }
        // This has to follow the loop, because the grey is computed from the finished colour
        // channels.
        if (greyForAlpha && m_Max[kAlpha] == 0)
            rgba[kAlpha] = GetGreyTable().Grey(rgba[kRed], rgba[kGreen], rgba[kBlue]);
        return rgba;
    }

    void Write(std::uint8_t* pixel, const std::array<int, 4>& rgba) const
    {
        std::uint32_t word = 0;
        for (int channel = 0; channel < 4; ++channel)
        {
            if (m_Max[channel] == 0)
                continue;
            // The inverse of Read's scaling, also rounded: 132 into 5 bits gives (4092 + 127) /
            // 255 = 16, so that value survives a round trip.
            const auto value =
                static_cast<std::uint32_t>((rgba[channel] * m_Max[channel] + kFullChannel / 2) / kFullChannel);
            word |= (value << m_Layout.lowBits[channel]) & m_Layout.masks[channel];
        }
        StoreWord(pixel, m_Bytes, word);
    }

    int Bytes() const { return m_Bytes; }

private:
    // Held by reference, so the layout must outlive the codec; the callers here pass the layout of
    // a surface that they hold throughout.
    const BlitPixelLayout& m_Layout;
    int m_Bytes;
    std::array<int, 4> m_Max{};
};

std::uint8_t* Row(const BlitSurface& surface, int y)
{
    // The product is formed in ptrdiff_t so that the offset of a far row does not overflow int.
    return static_cast<std::uint8_t*>(surface.data) + static_cast<std::ptrdiff_t>(y) * surface.rowBytes;
}

void CopyOverlap(const BlitSurface& destination, const BlitSurface& source)
{
    const int width = std::min(destination.width, source.width);
    const int height = std::min(destination.height, source.height);
    if (destination.layout == source.layout)
    {
        // Only the pixels inside the common width are moved, which leaves row padding untouched.
        // memmove allows the two rows to share memory.
        const std::size_t bytes = static_cast<std::size_t>(width) * BytesPerPixel(source.layout);
        for (int y = 0; y < height; ++y)
            std::memmove(Row(destination, y), Row(source, y), bytes);
        return;
    }
    const PixelCodec reader(source.layout);
    const PixelCodec writer(destination.layout);
    // An alpha-only destination would lose the picture of a source without alpha, whose alpha
    // reads as 255 everywhere, so Read is told to supply grey instead.
    const bool greyForAlpha = IsAlphaOnly(destination.layout);
    for (int y = 0; y < height; ++y)
    {
        const std::uint8_t* from = Row(source, y);
        std::uint8_t* to = Row(destination, y);
        for (int x = 0; x < width; ++x)
            writer.Write(to + x * writer.Bytes(), reader.Read(from + x * reader.Bytes(), greyForAlpha));
    }
}

// The source pixels that one destination pixel takes, with their weights: an area average when shrinking, a linear
// blend of the two nearest pixel centres when growing.
struct Tap
{
    // Index of the first source pixel; weights[k] belongs to pixel first + k.
    int first = 0;
    std::vector<float> weights;
};

std::vector<Tap> MakeTaps(int destinationSize, int sourceSize)
{
    std::vector<Tap> taps(static_cast<std::size_t>(destinationSize));
    // Source pixels per destination pixel. In both branches the weights of a tap add up to 1,
    // apart from float rounding, so brightness is kept.
    const double ratio = static_cast<double>(sourceSize) / destinationSize;
    for (int i = 0; i < destinationSize; ++i)
    {
        Tap& tap = taps[static_cast<std::size_t>(i)];
        if (sourceSize > destinationSize)
        {
            // Destination pixel i covers the source span from start to end, and each source pixel
            // weighs in by its share of that span. Shrinking 3 to 2 has ratio 1.5: pixel 0 covers
            // 0 to 1.5 and takes pixels 0 and 1 with weights 2/3 and 1/3.
            const double start = i * ratio;
            const double end = (i + 1) * ratio;
            tap.first = static_cast<int>(start);
            const int last = std::min(sourceSize - 1, static_cast<int>(std::ceil(end)) - 1);
            for (int s = tap.first; s <= last; ++s)
            {
                const double overlap = std::min<double>(end, s + 1) - std::max<double>(start, s);
                tap.weights.push_back(static_cast<float>(overlap / ratio));
            }
        }
        else
        {
            // Maps the centre of pixel i into source pixel centres and clamps at the edges.
            // Growing 2 to 4, pixel 1 lands on 1.5 * 0.5 - 0.5 = 0.25 and blends 0.75 of pixel 0
            // with 0.25 of pixel 1. An unchanged size gives weight 1 to pixel i itself.
            const double centre = std::clamp((i + 0.5) * ratio - 0.5, 0.0, static_cast<double>(sourceSize - 1));
            tap.first = static_cast<int>(centre);
            const double fraction = centre - tap.first;
            tap.weights.push_back(static_cast<float>(1.0 - fraction));
            // The last source pixel has no right neighbour; the clamp makes the fraction 0 there,
            // so nothing is lost.
            if (tap.first + 1 < sourceSize)
                tap.weights.push_back(static_cast<float>(fraction));
        }
    }
    return taps;
}

void Resample(const BlitSurface& destination, const BlitSurface& source)
{
    const PixelCodec reader(source.layout);
    const PixelCodec writer(destination.layout);
    const bool greyForAlpha = IsAlphaOnly(destination.layout);
    const int sourceWidth = source.width;
    const std::vector<Tap> across = MakeTaps(destination.width, sourceWidth);
    const std::vector<Tap> down = MakeTaps(destination.height, source.height);

    // Horizontal pass into floats, one row of the destination's width for every source row.
    std::vector<float> wide(static_cast<std::size_t>(destination.width) * source.height * 4);
    // Each source row is decoded once here, since neighbouring taps may read the same pixel.
    std::vector<std::array<int, 4>> line(static_cast<std::size_t>(sourceWidth));
    for (int y = 0; y < source.height; ++y)
    {
        const std::uint8_t* from = Row(source, y);
        for (int x = 0; x < sourceWidth; ++x)
            line[static_cast<std::size_t>(x)] = reader.Read(from + x * reader.Bytes(), greyForAlpha);
        // The vector starts zeroed, which the accumulation below relies on.
        float* out = &wide[static_cast<std::size_t>(y) * destination.width * 4];
        for (int x = 0; x < destination.width; ++x)
        {
            const Tap& tap = across[static_cast<std::size_t>(x)];
            for (std::size_t k = 0; k < tap.weights.size(); ++k)
            {
                const std::array<int, 4>& pixel = line[static_cast<std::size_t>(tap.first) + k];
                for (int channel = 0; channel < 4; ++channel)
                    out[x * 4 + channel] += tap.weights[k] * static_cast<float>(pixel[channel]);
            }
        }
    }
    for (int y = 0; y < destination.height; ++y)
    {
        const Tap& tap = down[static_cast<std::size_t>(y)];
        std::uint8_t* to = Row(destination, y);
        for (int x = 0; x < destination.width; ++x)
        {
            std::array<float, 4> sum{};
            for (std::size_t k = 0; k < tap.weights.size(); ++k)
            {
                // The rows of the intermediate image are already destination.width pixels wide, so
                // the vertical pass steps by that width and not by the source's.
                const float* pixel = &wide[((static_cast<std::size_t>(tap.first) + k) * destination.width + x) * 4];
                for (int channel = 0; channel < 4; ++channel)
                    sum[channel] += tap.weights[k] * pixel[channel];
            }
            std::array<int, 4> rgba{};
            // Adding 0.5 makes the truncating cast round to nearest, and the clamp catches float
            // sums that drift past the channel's range.
            for (int channel = 0; channel < 4; ++channel)
                rgba[channel] = std::clamp(static_cast<int>(sum[channel] + 0.5f), 0, kFullChannel);
            writer.Write(to + x * writer.Bytes(), rgba);
        }
    }
}

bool IsUsable(const BlitSurface& surface)
{
    return surface.data != nullptr && surface.width > 0 && surface.height > 0 && !surface.layout.IsEmpty();
}
} // namespace

BlitPixelLayout BlitPixelLayout::Make(int bitsPerPixel, std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                                      std::uint32_t alpha)
{
    BlitPixelLayout layout;
    layout.bitsPerPixel = bitsPerPixel;
    layout.masks = {red, green, blue, alpha};
    for (int channel = 0; channel < 4; ++channel)
    {
        const std::uint32_t mask = layout.masks[channel];
        // An empty mask is handled apart because countr_zero would return 32 for it. Mask 0xF800
        // gives low bit 11 and high bit 15.
        layout.lowBits[channel] = mask == 0 ? 0 : std::countr_zero(mask);
        layout.highBits[channel] = mask == 0 ? 0 : 31 - std::countl_zero(mask);
    }
    return layout;
}

BlitPixelLayout BlitPixelLayout::MakeFloat()
{
    // The masks stay zero, but the bit count makes the layout non-empty, so BlitSurfaces gets past
    // IsUsable and refuses it by isFloat.
    BlitPixelLayout layout;
    layout.bitsPerPixel = 128;
    layout.isFloat = true;
    return layout;
}

void InitBlitSurface(BlitSurface& surface, int width, int height, int rowBytes, const BlitPixelLayout& layout,
                     void* data)
{
    surface.width = width;
    surface.height = height;
    surface.rowBytes = rowBytes;
    surface.layout = layout;
    surface.data = data;
}

bool BlitSurfaces(const BlitSurface& destination, const BlitSurface& source, BlitMode mode)
{
    if (!IsUsable(destination) || !IsUsable(source))
        return false;
    if (destination.layout.isFloat || source.layout.isFloat)
    {
        LogError("Float blitting is not supported in the standalone player");
        return false;
    }
    const bool sameSize = destination.width == source.width && destination.height == source.height;
    // Equal sizes need no filtering even in scale mode, and CopyOverlap then covers the whole
    // image.
    if (mode == kBlitScale && !sameSize)
        Resample(destination, source);
    else
        CopyOverlap(destination, source);
    return true;
}
