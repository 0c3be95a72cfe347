// The Ericsson formats: ETC1 and ETC2 colour (individual, differential, T, H and planar modes, with punch-through
// alpha) and EAC single and double channels (the alpha of ETC2 RGBA8, and R11 and RG11). Blocks are 64-bit
// big-endian words; texel indices run down the columns (index = column x 4 + row).
#include "Graphics/Textures/BlockDecoders.h"

#include <algorithm>

namespace BlockDecoding
{
namespace
{
using Colour = std::array<int, 3>;

// Each row holds a small and a large step. The low bit of a texel index picks the step and the
// high bit negates it.
constexpr std::array<std::array<int, 2>, 8> kModifiers{
    {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}}};
// Paint distances for the T and H modes, selected by a three-bit index.
constexpr std::array<int, 8> kDistances{3, 6, 11, 16, 23, 32, 41, 64};
// A block selects one row and each texel one column. The last four entries of a row mirror the
// first four as -v - 1, so -3 pairs with 2.
constexpr std::array<std::array<int, 8>, 16> kEACModifiers{{
    {-3, -6, -9, -15, 2, 5, 8, 14},
    {-3, -7, -10, -13, 2, 6, 9, 12},
    {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12},
    {-3, -6, -8, -12, 2, 5, 7, 11},
    {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10},
    {-3, -5, -8, -11, 2, 4, 7, 10},
    {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},
    {-2, -4, -8, -10, 1, 3, 7, 9},
    {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},
    {-1, -2, -3, -10, 0, 1, 2, 9},
    {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8},
}};

// The kind decides what a block's bit 33 means and whether an overflowing colour sum selects
// another mode. ETC1 has no such modes.
enum class ColourKind
{
    ETC1,
    ETC2,
    ETC2PunchThrough,
};

// Bit 0 is the least significant bit of the word, which ReadBigEndian64 takes from the block's
// last byte.
int Bits(std::uint64_t word, int low, int count)
{
    return static_cast<int>((word >> low) & ((std::uint64_t{1} << count) - 1));
}

int Clamp255(int value)
{
    return std::clamp(value, 0, 255);
}

// Multiplying by 17 repeats the four bits: 15 becomes 255 and 8 becomes 136.
int Extend4(int value)
{
    return value * 17;
}

int Extend5(int value)
{
    return (value << 3) | (value >> 2);
}

int Extend6(int value)
{
    return (value << 2) | (value >> 4);
}

// Repeats the top bit at the bottom, so 127 becomes 255 and 64 becomes 129.
int Extend7(int value)
{
    return (value << 1) | (value >> 6);
}

// Reads three bits as two's complement: 0 to 3 stay as they are, and 4 to 7 become -4 to -1.
int SignExtend3(int value)
{
    return value >= 4 ? value - 8 : value;
}

// Texels are stored along the rows, although block indices run down the columns. Colours are
// clamped here, so callers may pass sums outside 0 to 255; alpha is not clamped.
void Store(Texels& texels, int column, int row, const Colour& colour, int alpha)
{
    std::uint8_t* texel = &texels[static_cast<std::size_t>(row * 4 + column) * 4];
    texel[0] = static_cast<std::uint8_t>(Clamp255(colour[0]));
    texel[1] = static_cast<std::uint8_t>(Clamp255(colour[1]));
    texel[2] = static_cast<std::uint8_t>(Clamp255(colour[2]));
    texel[3] = static_cast<std::uint8_t>(alpha);
}

// The two bits of an index lie in separate halves of the low 32 bits. Column 2, row 1 is bit 9, so
// its high bit is at 25 and its low bit at 9.
int TexelIndex(std::uint64_t word, int column, int row)
{
    const int bit = column * 4 + row;
    return (Bits(word, 16 + bit, 1) << 1) | Bits(word, bit, 1);
}

// The result may leave the byte range; Store clamps it.
Colour Offset(const Colour& colour, int amount)
{
    return {colour[0] + amount, colour[1] + amount, colour[2] + amount};
}

// Individual and differential modes: two half-blocks, each a base colour and a modifier row.
void DecodeSubBlocks(std::uint64_t word, const Colour& first, const Colour& second, bool punchThrough, bool opaque,
                     Texels& texels)
{
    // The flip bit splits the block into top and bottom halves instead of left and right ones.
    const bool flip = Bits(word, 32, 1) != 0;
    const std::array<int, 2> tables{Bits(word, 37, 3), Bits(word, 34, 3)};
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 4; ++row)
        {
            const int half = flip ? (row >= 2 ? 1 : 0) : (column >= 2 ? 1 : 0);
            const int index = TexelIndex(word, column, row);
            // In a block that is not opaque, index 2 means a transparent texel rather than a
            // negative small step.
            if (punchThrough && !opaque && index == 2)
            {
                Store(texels, column, row, {0, 0, 0}, 0);
                continue;
            }
            const std::array<int, 2>& modifier = kModifiers[static_cast<std::size_t>(tables[half])];
            int amount = (index & 1) != 0 ? modifier[1] : modifier[0];
            // Index 0 then gives the base colour unchanged, leaving only the large step in either
            // direction for indices 1 and 3.
            if (punchThrough && !opaque && (index & 1) == 0)
                amount = 0;
            // With table 0, indices 0 to 3 give +2, +8, -2 and -8.
            if ((index & 2) != 0)
                amount = -amount;
            Store(texels, column, row, Offset(half == 0 ? first : second, amount), 255);
        }
    }
}

// Shared by the T and H modes, where each index names one of four ready-made colours for the whole
// block, without halves or modifier tables.
void DecodePaints(std::uint64_t word, const std::array<Colour, 4>& paints, bool punchThrough, bool opaque,
                  Texels& texels)
{
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 4; ++row)
        {
            const int index = TexelIndex(word, column, row);
            if (punchThrough && !opaque && index == 2)
                Store(texels, column, row, {0, 0, 0}, 0);
            else
                Store(texels, column, row, paints[static_cast<std::size_t>(index)], 255);
        }
    }
}

// One colour is used as it is, and the second also appears lighter and darker by the distance.
void DecodeTMode(std::uint64_t word, bool punchThrough, bool opaque, Texels& texels)
{
    // Red is split around bit 58, which belongs to the red delta and helps to make the overflow
    // that selects this mode.
    const Colour first{Extend4((Bits(word, 59, 2) << 2) | Bits(word, 56, 2)), Extend4(Bits(word, 52, 4)),
                       Extend4(Bits(word, 48, 4))};
    const Colour second{Extend4(Bits(word, 44, 4)), Extend4(Bits(word, 40, 4)), Extend4(Bits(word, 36, 4))};
    // The distance index skips bit 33, the differential or opaque flag.
    const int distance = kDistances[static_cast<std::size_t>((Bits(word, 34, 2) << 1) | Bits(word, 32, 1))];
    DecodePaints(word, {first, Offset(second, distance), second, Offset(second, -distance)}, punchThrough, opaque,
                 texels);
}

// Both colours are used only in pairs, lighter and darker by the same distance.
void DecodeHMode(std::uint64_t word, bool punchThrough, bool opaque, Texels& texels)
{
    const int red1 = Bits(word, 59, 4);
    const int green1 = (Bits(word, 56, 3) << 1) | Bits(word, 52, 1);
    const int blue1 = (Bits(word, 51, 1) << 3) | Bits(word, 47, 3);
    const int red2 = Bits(word, 43, 4);
    const int green2 = Bits(word, 39, 4);
    const int blue2 = Bits(word, 35, 4);
    const int order1 = (red1 << 8) | (green1 << 4) | blue1;
    const int order2 = (red2 << 8) | (green2 << 4) | blue2;
    // The lowest index bit is not stored but follows from the order of the two packed colours.
    // With bit 34 set, bit 32 clear and the first colour not smaller, the index is 4 + 0 + 1 = 5,
    // a distance of 32. The raw four-bit values must be compared, before they are extended.
    const int distanceIndex = (Bits(word, 34, 1) << 2) | (Bits(word, 32, 1) << 1) | (order1 >= order2 ? 1 : 0);
    const int distance = kDistances[static_cast<std::size_t>(distanceIndex)];
    const Colour first{Extend4(red1), Extend4(green1), Extend4(blue1)};
    const Colour second{Extend4(red2), Extend4(green2), Extend4(blue2)};
    DecodePaints(
        word, {Offset(first, distance), Offset(first, -distance), Offset(second, distance), Offset(second, -distance)},
        punchThrough, opaque, texels);
}

// Fits a gradient through three colours: the one at the first texel, and those that would lie at
// column 4 and at row 4, just outside the block. The colours fill the bits that otherwise hold
// indices, so no texel can be transparent.
void DecodePlanarMode(std::uint64_t word, Texels& texels)
{
    // The gaps between these fields are the bits that keep red and green in range and make blue
    // overflow.
    const Colour origin{Extend6(Bits(word, 57, 6)), Extend7((Bits(word, 56, 1) << 6) | Bits(word, 49, 6)),
                        Extend6((Bits(word, 48, 1) << 5) | (Bits(word, 43, 2) << 3) | Bits(word, 39, 3))};
    const Colour horizontal{Extend6((Bits(word, 34, 5) << 1) | Bits(word, 32, 1)), Extend7(Bits(word, 25, 7)),
                            Extend6(Bits(word, 19, 6))};
    const Colour vertical{Extend6(Bits(word, 13, 6)), Extend7(Bits(word, 6, 7)), Extend6(Bits(word, 0, 6))};
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            Colour colour{};
            for (int channel = 0; channel < 3; ++channel)
            {
                // Works in quarters, with 2 added for rounding. With origin 0, horizontal 255 and
                // vertical 0, column 3 gives (765 + 2) >> 2 = 191. Steep gradients can leave the
                // byte range, which Store corrects.
                colour[channel] = (column * (horizontal[channel] - origin[channel]) +
                                   row * (vertical[channel] - origin[channel]) + 4 * origin[channel] + 2) >>
                                  2;
            }
            Store(texels, column, row, colour, 255);
        }
    }
}

void DecodeColourBlock(const std::uint8_t* block, ColourKind kind, Texels& texels)
{
    const std::uint64_t word = ReadBigEndian64(block);
    const bool punchThrough = kind == ColourKind::ETC2PunchThrough;
    const bool flag = Bits(word, 33, 1) != 0;
    // Without punch-through the flag chooses differential mode; with it, it marks the block opaque and the block is
    // always differential.
    const bool differential = punchThrough || flag;
    const bool opaque = !punchThrough || flag;
    if (!differential)
    {
        // Individual mode gives each half its own four-bit colour.
        const Colour first{Extend4(Bits(word, 60, 4)), Extend4(Bits(word, 52, 4)), Extend4(Bits(word, 44, 4))};
        const Colour second{Extend4(Bits(word, 56, 4)), Extend4(Bits(word, 48, 4)), Extend4(Bits(word, 40, 4))};
        DecodeSubBlocks(word, first, second, false, true, texels);
        return;
    }
    // Differential mode stores a five-bit base for the first half and a signed three-bit step from
    // it to the second.
    const std::array<int, 3> base{Bits(word, 59, 5), Bits(word, 51, 5), Bits(word, 43, 5)};
    const std::array<int, 3> delta{SignExtend3(Bits(word, 56, 3)), SignExtend3(Bits(word, 48, 3)),
                                   SignExtend3(Bits(word, 40, 3))};
    // A base of 30 with a delta of 3 gives 33, which five bits cannot hold; such sums signal the
    // extra ETC2 modes.
    const auto overflows = [&](int channel) {
        const int sum = base[channel] + delta[channel];
        return sum < 0 || sum > 31;
    };
    // The order of the tests is part of the format: red is tested first, and green or blue counts
    // only when the channels before it fit.
    if (kind != ColourKind::ETC1)
    {
        if (overflows(0))
            return DecodeTMode(word, punchThrough, opaque, texels);
        if (overflows(1))
            return DecodeHMode(word, punchThrough, opaque, texels);
        if (overflows(2))
            return DecodePlanarMode(word, texels);
    }
    // After the tests above, only ETC1 can still have a sum out of range. The mask wraps it to
    // five bits, so 33 becomes 1.
    const Colour first{Extend5(base[0]), Extend5(base[1]), Extend5(base[2])};
    const Colour second{Extend5((base[0] + delta[0]) & 31), Extend5((base[1] + delta[1]) & 31),
                        Extend5((base[2] + delta[2]) & 31)};
    DecodeSubBlocks(word, first, second, punchThrough, opaque, texels);
}

// One EAC channel as an 11-bit value: 0 to 2047, or -1023 to 1023 when signed.
std::array<int, 16> DecodeEACChannel(const std::uint8_t* block, bool isSigned, bool elevenBits)
{
    // Without elevenBits the result is a plain byte from 0 to 255, as the alpha of ETC2 RGBA8
    // needs.
    const std::uint64_t word = ReadBigEndian64(block);
    const int multiplier = Bits(word, 52, 4);
    const std::array<int, 8>& modifiers = kEACModifiers[static_cast<std::size_t>(Bits(word, 48, 4))];
    int base = Bits(word, 56, 8);
    // The signed base is a two's complement byte, with -128 raised to -127 so that the range is
    // symmetric.
    if (isSigned)
        base = std::max(-127, base >= 128 ? base - 256 : base);
    std::array<int, 16> values{};
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 4; ++row)
        {
            const int texel = column * 4 + row;
            // Indices start at the top of the 48-bit field: texel 0 uses bits 45 to 47 and texel
            // 15 bits 0 to 2.
            const int modifier = modifiers[static_cast<std::size_t>(Bits(word, 45 - 3 * texel, 3))];
            int value = 0;
            // Eleven-bit values work in eighths of a byte step, so base and multiplier are scaled
            // by 8. A multiplier of 0 then applies the modifier unscaled, while in byte mode it
            // leaves the base alone. Unsigned, base 128 with multiplier 1 and modifier 5 gives
            // 1024 + 4 + 40 = 1068.
            if (!elevenBits)
                value = Clamp255(base + modifier * multiplier);
            else if (isSigned)
                value = std::clamp(base * 8 + modifier * (multiplier == 0 ? 1 : multiplier * 8), -1023, 1023);
            else
                value = std::clamp(base * 8 + 4 + modifier * (multiplier == 0 ? 1 : multiplier * 8), 0, 2047);
            values[static_cast<std::size_t>(row * 4 + column)] = value;
        }
    }
    return values;
}

// Rounds to the nearest byte. Signed values are shifted first, so -1023 becomes 0, 0 becomes 128
// and 1023 becomes 255.
std::uint8_t ElevenToByte(int value, bool isSigned)
{
    if (isSigned)
        return static_cast<std::uint8_t>(((value + 1023) * 255 + 1023) / 2046);
    return static_cast<std::uint8_t>((value * 255 + 1023) / 2047);
}
} // namespace

void DecodeETC1(const std::uint8_t* source, std::size_t sourceSize, int width, int height, const Destination& to)
{
    ForEachBlock<8>(source, sourceSize, width, height, to, [](const std::uint8_t* block, Texels& texels) {
        DecodeColourBlock(block, ColourKind::ETC1, texels);
    });
}

void DecodeETC2RGB(const std::uint8_t* source, std::size_t sourceSize, int width, int height, const Destination& to)
{
    ForEachBlock<8>(source, sourceSize, width, height, to, [](const std::uint8_t* block, Texels& texels) {
        DecodeColourBlock(block, ColourKind::ETC2, texels);
    });
}

void DecodeETC2RGBA1(const std::uint8_t* source, std::size_t sourceSize, int width, int height, const Destination& to)
{
    ForEachBlock<8>(source, sourceSize, width, height, to, [](const std::uint8_t* block, Texels& texels) {
        DecodeColourBlock(block, ColourKind::ETC2PunchThrough, texels);
    });
}

void DecodeETC2RGBA8(const std::uint8_t* source, std::size_t sourceSize, int width, int height, const Destination& to)
{
    ForEachBlock<16>(source, sourceSize, width, height, to, [](const std::uint8_t* block, Texels& texels) {
        // The colour half follows the alpha half but is decoded first, because Store sets alpha to
        // 255.
        DecodeColourBlock(block + 8, ColourKind::ETC2, texels);
        const std::array<int, 16> alpha = DecodeEACChannel(block, false, false);
        for (int texel = 0; texel < 16; ++texel)
            texels[static_cast<std::size_t>(texel * 4 + 3)] = static_cast<std::uint8_t>(alpha[texel]);
    });
}

void DecodeEAC(const std::uint8_t* source, std::size_t sourceSize, int width, int height, bool twoChannels,
               bool isSigned, const Destination& to)
{
    const auto decode = [isSigned, twoChannels](const std::uint8_t* block, Texels& texels) {
        const std::array<int, 16> red = DecodeEACChannel(block, isSigned, true);
        std::array<int, 16> green{};
        // A single-channel block is only eight bytes long, so the second half may be read only
        // when there are two channels.
        if (twoChannels)
            green = DecodeEACChannel(block + 8, isSigned, true);
        for (int texel = 0; texel < 16; ++texel)
        {
            std::uint8_t* out = &texels[static_cast<std::size_t>(texel) * 4];
            out[0] = ElevenToByte(red[texel], isSigned);
            out[1] = twoChannels ? ElevenToByte(green[texel], isSigned) : 0;
            out[2] = 0;
            out[3] = 255;
        }
    };
    // The block size is a template argument, so the run-time choice needs two separate calls.
    if (twoChannels)
        ForEachBlock<16>(source, sourceSize, width, height, to, decode);
    else
        ForEachBlock<8>(source, sourceSize, width, height, to, decode);
}
} // namespace BlockDecoding
