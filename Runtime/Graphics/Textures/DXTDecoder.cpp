// The S3TC formats (DXT1, DXT3, DXT5) and the AMD formats (ATC RGB, ATC RGBA): two reference colours and two bits
// per texel, with explicit or interpolated alpha. All words are little-endian.
#include "Graphics/Textures/BlockDecoders.h"

#include <algorithm>

namespace BlockDecoding
{
namespace
{
using Colour = std::array<int, 4>;

// Repeats each channel's top bits in its empty low bits, so that the range reaches both ends: a
// five-bit 31 becomes 248 | 7 = 255 and 16 becomes 128 | 4 = 132.
Colour Expand565(std::uint16_t value)
{
    const int red = (value >> 11) & 0x1F;
    const int green = (value >> 5) & 0x3F;
    const int blue = value & 0x1F;
    return {(red << 3) | (red >> 2), (green << 2) | (green >> 4), (blue << 3) | (blue >> 2), 255};
}

// Bit 15 is not part of any channel here; DecodeATCColourBlock uses it to choose the palette.
Colour Expand555(std::uint16_t value)
{
    const int red = (value >> 10) & 0x1F;
    const int green = (value >> 5) & 0x1F;
    const int blue = value & 0x1F;
    return {(red << 3) | (red >> 2), (green << 3) | (green >> 2), (blue << 3) | (blue >> 2), 255};
}

// Adding half the total rounds to the nearest value: 255 and 0 mixed 2 to 1 give (510 + 1) / 3 =
// 170. Alpha is not mixed but set opaque.
Colour Mix(const Colour& first, int firstWeight, const Colour& second, int secondWeight)
{
    const int total = firstWeight + secondWeight;
    Colour mixed{};
    for (int channel = 0; channel < 3; ++channel)
        mixed[channel] = (first[channel] * firstWeight + second[channel] * secondWeight + total / 2) / total;
    mixed[3] = 255;
    return mixed;
}

// Indices start at the lowest bits and run along the rows, so texel 5 (row 1, column 1) uses bits
// 10 and 11. Alpha is written too, so any separate alpha must be decoded afterwards.
void WritePalette(const std::array<Colour, 4>& palette, std::uint32_t indices, Texels& texels)
{
    for (int texel = 0; texel < 16; ++texel)
    {
        const Colour& colour = palette[(indices >> (2 * texel)) & 3];
        for (int channel = 0; channel < 4; ++channel)
            texels[static_cast<std::size_t>(texel * 4 + channel)] = static_cast<std::uint8_t>(colour[channel]);
    }
}

// The colour half of every S3TC block; `allowTransparent` only for DXT1.
void DecodeColourBlock(const std::uint8_t* block, bool allowTransparent, Texels& texels)
{
    const std::uint16_t first = ReadLittleEndian16(block);
    const std::uint16_t second = ReadLittleEndian16(block + 2);
    const Colour c0 = Expand565(first);
    const Colour c1 = Expand565(second);
    std::array<Colour, 4> palette{c0, c1, {}, {}};
    // The packed words are compared, not the expanded colours. Equal words in DXT1 therefore
    // select the three-colour palette, whose index 3 is transparent black.
    if (first > second || !allowTransparent)
    {
        palette[2] = Mix(c0, 2, c1, 1);
        palette[3] = Mix(c0, 1, c1, 2);
    }
    else
    {
        palette[2] = Mix(c0, 1, c1, 1);
        palette[3] = {0, 0, 0, 0};
    }
    WritePalette(palette, ReadLittleEndian32(block + 4), texels);
}

// Eight bytes: two reference alphas and sixteen three-bit indices.
void DecodeInterpolatedAlpha(const std::uint8_t* block, Texels& texels)
{
    const int a0 = block[0];
    const int a1 = block[1];
    std::array<int, 8> alphas{a0, a1};
    // The order of the two alphas selects the table. With 255 and 0 there are six steps between
    // them, the first (6 * 255 + 3) / 7 = 219; otherwise there are four steps, and the last two
    // entries are fixed at 0 and 255.
    if (a0 > a1)
    {
        for (int i = 1; i < 7; ++i)
            alphas[static_cast<std::size_t>(i + 1)] = ((7 - i) * a0 + i * a1 + 3) / 7;
    }
    else
    {
        for (int i = 1; i < 5; ++i)
            alphas[static_cast<std::size_t>(i + 1)] = ((5 - i) * a0 + i * a1 + 2) / 5;
        alphas[6] = 0;
        alphas[7] = 255;
    }
    // The 48 index bits are joined into one word because an index can straddle bytes: texel 2 uses
    // bits 6 to 8.
    std::uint64_t indices = 0;
    for (int i = 0; i < 6; ++i)
        indices |= std::uint64_t{block[2 + i]} << (8 * i);
    for (int texel = 0; texel < 16; ++texel)
        texels[static_cast<std::size_t>(texel * 4 + 3)] =
            static_cast<std::uint8_t>(alphas[(indices >> (3 * texel)) & 7]);
}

void DecodeATCColourBlock(const std::uint8_t* block, Texels& texels)
{
    const std::uint16_t first = ReadLittleEndian16(block);
    const Colour c0 = Expand555(first);
    const Colour c1 = Expand565(ReadLittleEndian16(block + 2));
    std::array<Colour, 4> palette{};
    if ((first & 0x8000) == 0)
    {
        // The references sit at the ends of this palette, not at indices 0 and 1 as in S3TC. For
        // 255 and 0 the inner entries are 159 and 96.
        palette = {c0, Mix(c0, 5, c1, 3), Mix(c0, 3, c1, 5), c1};
    }
    else
    {
        // Subtracts a quarter of the second colour: 100 and 200 give 50. The floor at zero matters
        // because WritePalette narrows to a byte, where a negative value would wrap.
        Colour darker{};
        for (int channel = 0; channel < 3; ++channel)
            darker[channel] = std::max(0, c0[channel] - c1[channel] / 4);
        darker[3] = 255;
        palette = {Colour{0, 0, 0, 255}, darker, c0, c1};
    }
    WritePalette(palette, ReadLittleEndian32(block + 4), texels);
}
} // namespace

void DecodeDXT1(const std::uint8_t* source, std::size_t sourceSize, int width, int height, const Destination& to)
{
    ForEachBlock<8>(source, sourceSize, width, height, to,
                    [](const std::uint8_t* block, Texels& texels) { DecodeColourBlock(block, true, texels); });
}

void DecodeDXT3(const std::uint8_t* source, std::size_t sourceSize, int width, int height, const Destination& to)
{
    ForEachBlock<16>(source, sourceSize, width, height, to, [](const std::uint8_t* block, Texels& texels) {
        // The colour half comes second in the block but is decoded first, since it overwrites all
        // four channels.
        DecodeColourBlock(block + 8, false, texels);
        for (int texel = 0; texel < 16; ++texel)
        {
            // The low half of each byte belongs to the earlier texel: 0xF0 gives texel 0 alpha 0
            // and texel 1 alpha 15 * 17 = 255.
            const int alpha = (block[texel / 2] >> (4 * (texel % 2))) & 0xF;
            texels[static_cast<std::size_t>(texel * 4 + 3)] = static_cast<std::uint8_t>(alpha * 17);
        }
    });
}

void DecodeDXT5(const std::uint8_t* source, std::size_t sourceSize, int width, int height, const Destination& to)
{
    ForEachBlock<16>(source, sourceSize, width, height, to, [](const std::uint8_t* block, Texels& texels) {
        DecodeColourBlock(block + 8, false, texels);
        DecodeInterpolatedAlpha(block, texels);
    });
}

void DecodeATCRGB(const std::uint8_t* source, std::size_t sourceSize, int width, int height, const Destination& to)
{
    ForEachBlock<8>(source, sourceSize, width, height, to, DecodeATCColourBlock);
}

void DecodeATCRGBA(const std::uint8_t* source, std::size_t sourceSize, int width, int height, const Destination& to)
{
    ForEachBlock<16>(source, sourceSize, width, height, to, [](const std::uint8_t* block, Texels& texels) {
        // As in DXT3, colour goes first so that its opaque alpha is then replaced.
        DecodeATCColourBlock(block + 8, texels);
        DecodeInterpolatedAlpha(block, texels);
    });
}
} // namespace BlockDecoding
