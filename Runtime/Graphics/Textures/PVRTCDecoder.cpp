// PVRTC 1 at 4 and 2 bits per texel. A block of 4 x 4 (or 8 x 4) texels is a 32-bit modulation word and a 32-bit
// colour word; the blocks lie in twiddled order. Every texel blends two colour images, each interpolated bilinearly
// from the four block colours around it, by its modulation weight. Here the colour in the high half of the colour
// word is called A and the one in the low half B; bit 0 of the colour word selects the modulation mode.
#include "Graphics/Textures/BlockDecoders.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace BlockDecoding
{
namespace
{
// Five bits of red, green and blue and four of alpha.
using Colour = std::array<int, 4>;

constexpr int kWeightScale = 8;
constexpr std::array<int, 4> kStandardWeights{0, 3, 5, 8};
// A weight of -1 marks the punch-through texel of the 4-bit alternative mode: half way, and transparent.
constexpr int kPunchThrough = -1;

int Expand(int value, int bits)
{
    // Widens a channel of `bits` bits to five.
    switch (bits)
    {
    case 3:
        return (value << 2) | (value >> 1);
    case 4:
        return (value << 1) | (value >> 3);
    default:
        return value;
    }
}

// A 16-bit half: the top bit marks an opaque colour of 5, 5 and 5 (or 5, 5, 4 for the low half) bits; otherwise
// 3 bits of alpha and 4, 4 and 4 (or 4, 4, 3) bits of colour.
Colour DecodeColour(std::uint32_t half, bool lowHalf)
{
    if ((half & 0x8000) != 0)
    {
        const int blue = lowHalf ? Expand((half >> 1) & 0xF, 4) : half & 0x1F;
        return {static_cast<int>((half >> 10) & 0x1F), static_cast<int>((half >> 5) & 0x1F), blue, 15};
    }
    const int alpha = static_cast<int>((half >> 12) & 0x7) << 1;
    const int red = Expand((half >> 8) & 0xF, 4);
    const int green = Expand((half >> 4) & 0xF, 4);
    const int blue = lowHalf ? Expand((half >> 1) & 0x7, 3) : Expand(half & 0xF, 4);
    return {red, green, blue, alpha};
}

struct Block
{
    std::uint32_t modulation = 0;
    Colour a{};
    Colour b{};
    bool alternativeMode = false;
};

int Wrap(int value, int size)
{
    return ((value % size) + size) % size;
}
} // namespace

std::size_t TwiddledIndex(int x, int y, int across, int down)
{
    const int smaller = std::min(across, down);
    const int sharedBits = std::bit_width(static_cast<unsigned>(smaller)) - 1;
    std::size_t index = 0;
    for (int bit = 0; bit < sharedBits; ++bit)
    {
        index |= static_cast<std::size_t>((y >> bit) & 1) << (2 * bit);
        index |= static_cast<std::size_t>((x >> bit) & 1) << (2 * bit + 1);
    }
    const int rest = across > down ? x >> sharedBits : y >> sharedBits;
    return index | (static_cast<std::size_t>(rest) << (2 * sharedBits));
}

void DecodePVRTC(const std::uint8_t* source, std::size_t sourceSize, int width, int height, bool twoBitsPerPixel,
                 const Destination& to)
{
    if (width <= 0 || height <= 0)
        return;
    const int blockWidth = twoBitsPerPixel ? 8 : 4;
    constexpr int kBlockHeight = 4;
    const int across = std::max(width / blockWidth, 2);
    const int down = std::max(height / kBlockHeight, 2);

    std::vector<Block> blocks(static_cast<std::size_t>(across) * down);
    for (int y = 0; y < down; ++y)
    {
        for (int x = 0; x < across; ++x)
        {
            const std::size_t offset = TwiddledIndex(x, y, across, down) * 8;
            std::array<std::uint8_t, 8> bytes{};
            if (offset < sourceSize)
                std::memcpy(bytes.data(), source + offset, std::min<std::size_t>(8, sourceSize - offset));
            Block& block = blocks[static_cast<std::size_t>(y) * across + x];
            block.modulation = ReadLittleEndian32(bytes.data());
            const std::uint32_t colours = ReadLittleEndian32(bytes.data() + 4);
            block.a = DecodeColour(colours >> 16, false);
            block.b = DecodeColour(colours & 0xFFFE, true);
            block.alternativeMode = (colours & 1) != 0;
        }
    }

    // The weight of every texel of the block grid, to A out of 8; the interpolated 2-bit mode fills its unstored
    // texels from their neighbours afterwards.
    const int gridWidth = across * blockWidth;
    const int gridHeight = down * kBlockHeight;
    std::vector<int> weights(static_cast<std::size_t>(gridWidth) * gridHeight, 0);
    enum class Fill
    {
        None,
        All,
        Vertical,
        Horizontal
    };
    std::vector<Fill> fills(weights.size(), Fill::None);
    for (int by = 0; by < down; ++by)
    {
        for (int bx = 0; bx < across; ++bx)
        {
            const Block& block = blocks[static_cast<std::size_t>(by) * across + bx];
            std::uint32_t bits = block.modulation;
            const auto at = [&](int x, int y) {
                return (static_cast<std::size_t>(by * kBlockHeight + y) * gridWidth) + bx * blockWidth + x;
            };
            if (!twoBitsPerPixel)
            {
                for (int texel = 0; texel < 16; ++texel)
                {
                    const int value = static_cast<int>((bits >> (2 * texel)) & 3);
                    int weight = kStandardWeights[static_cast<std::size_t>(value)];
                    if (block.alternativeMode)
                        weight = value == 2 ? kPunchThrough : (value == 0 ? 0 : (value == 1 ? 4 : 8));
                    weights[at(texel % 4, texel / 4)] = weight;
                }
                continue;
            }
            if (!block.alternativeMode)
            {
                for (int texel = 0; texel < 32; ++texel)
                    weights[at(texel % 8, texel / 8)] = ((bits >> texel) & 1) != 0 ? kWeightScale : 0;
                continue;
            }
            Fill fill = Fill::All;
            if ((bits & 1) != 0)
                fill = (bits & (1u << 20)) != 0 ? Fill::Vertical : Fill::Horizontal;
            // The two flag bits stand in for the low bits of their texels' values, which repeat the high bits.
            bits = (bits & ~1u) | ((bits >> 1) & 1);
            bits = (bits & ~(1u << 20)) | (((bits >> 21) & 1) << 20);
            int stored = 0;
            for (int y = 0; y < kBlockHeight; ++y)
            {
                for (int x = 0; x < 8; ++x)
                {
                    if (((x + y) & 1) != 0)
                    {
                        fills[at(x, y)] = fill;
                        continue;
                    }
                    weights[at(x, y)] = kStandardWeights[(bits >> (2 * stored)) & 3];
                    ++stored;
                }
            }
        }
    }
    if (twoBitsPerPixel)
    {
        const auto weightAt = [&](int x, int y) {
            return weights[static_cast<std::size_t>(Wrap(y, gridHeight)) * gridWidth + Wrap(x, gridWidth)];
        };
        std::vector<int> filled = weights;
        for (int y = 0; y < gridHeight; ++y)
        {
            for (int x = 0; x < gridWidth; ++x)
            {
                const std::size_t i = static_cast<std::size_t>(y) * gridWidth + x;
                const int up = weightAt(x, y + 1);
                const int below = weightAt(x, y - 1);
                const int left = weightAt(x - 1, y);
                const int right = weightAt(x + 1, y);
                switch (fills[i])
                {
                case Fill::All:
                    filled[i] = (up + below + left + right + 2) / 4;
                    break;
                case Fill::Vertical:
                    filled[i] = (up + below + 1) / 2;
                    break;
                case Fill::Horizontal:
                    filled[i] = (left + right + 1) / 2;
                    break;
                case Fill::None:
                    break;
                }
            }
        }
        weights = std::move(filled);
    }

    const int outWidth = std::min({width, to.width, gridWidth});
    const int outHeight = std::min({height, to.height, gridHeight});
    const int blockArea = blockWidth * kBlockHeight;
    for (int y = 0; y < outHeight; ++y)
    {
        const int shiftedY = y - kBlockHeight / 2;
        const int by0 = shiftedY >= 0 ? shiftedY / kBlockHeight : -1;
        const int fy = shiftedY - by0 * kBlockHeight;
        for (int x = 0; x < outWidth; ++x)
        {
            const int shiftedX = x - blockWidth / 2;
            const int bx0 = shiftedX >= 0 ? shiftedX / blockWidth : -1;
            const int fx = shiftedX - bx0 * blockWidth;
            const std::array<const Block*, 4> corners{
                &blocks[static_cast<std::size_t>(Wrap(by0, down)) * across + Wrap(bx0, across)],
                &blocks[static_cast<std::size_t>(Wrap(by0, down)) * across + Wrap(bx0 + 1, across)],
                &blocks[static_cast<std::size_t>(Wrap(by0 + 1, down)) * across + Wrap(bx0, across)],
                &blocks[static_cast<std::size_t>(Wrap(by0 + 1, down)) * across + Wrap(bx0 + 1, across)]};
            const std::array<int, 4> cornerWeights{(blockWidth - fx) * (kBlockHeight - fy), fx * (kBlockHeight - fy),
                                                   (blockWidth - fx) * fy, fx * fy};
            int weight = weights[static_cast<std::size_t>(y) * gridWidth + x];
            const bool punchThrough = weight == kPunchThrough;
            if (punchThrough)
                weight = 4;
            std::uint8_t* out = to.pixels + (static_cast<std::size_t>(y) * to.width + x) * 4;
            for (int channel = 0; channel < 4; ++channel)
            {
                int sumA = 0;
                int sumB = 0;
                for (int corner = 0; corner < 4; ++corner)
                {
                    sumA += corners[static_cast<std::size_t>(corner)]->a[channel] * cornerWeights[corner];
                    sumB += corners[static_cast<std::size_t>(corner)]->b[channel] * cornerWeights[corner];
                }
                // Widen the interpolated five-bit (four-bit alpha) values to eight bits.
                const int maxValue = channel == 3 ? 15 : 31;
                const int a = (sumA * 255 + maxValue * blockArea / 2) / (maxValue * blockArea);
                const int b = (sumB * 255 + maxValue * blockArea / 2) / (maxValue * blockArea);
                out[channel] = static_cast<std::uint8_t>(((a - b) * weight + b * kWeightScale) / kWeightScale);
            }
            if (punchThrough)
                out[3] = 0;
        }
    }
}
} // namespace BlockDecoding
