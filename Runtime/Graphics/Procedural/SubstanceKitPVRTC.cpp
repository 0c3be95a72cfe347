/*
 * Turns one RGBA level into 8-byte blocks at the end of a byte vector: AppendLevel averages each 4
 * x 4 tile, EncodeColours packs the average into a colour word, and the block is stored at its
 * twiddled index. Nothing is kept between calls, so a mip chain is built by calling AppendLevel
 * once per level on the same vector.
 */
#include "Graphics/Procedural/SubstanceKitPVRTC.h"

#include "Graphics/Textures/BlockDecoders.h"

#include <algorithm>
#include <array>
#include <bit>

namespace SubstanceKitPVRTC
{
namespace
{
constexpr int kBlockSide = 4;
constexpr int kBlockBytes = 8;
constexpr int kOpaqueAlpha = 255;

// Rounds to the nearest level: 128 at 5 bits gives (128 * 31 + 127) / 255 = 16. Values must lie in
// 0 to 255, or the result spills into the neighbouring field.
std::uint32_t Quantise(int value, int bits)
{
    const int levels = (1 << bits) - 1;
    return static_cast<std::uint32_t>((value * levels + 127) / 255);
}

// The high half holds 5, 5, 5 bits when opaque and 3, 4, 4, 4 otherwise; the low half 5, 5, 4 or 3, 4, 4, 3, above
// the mode bit, which stays 0.
std::uint32_t EncodeColours(const std::array<int, 4>& colour)
{
    const int r = colour[0];
    const int g = colour[1];
    const int b = colour[2];
    if (colour[3] >= kOpaqueAlpha)
    {
        const std::uint32_t high = 0x8000 | Quantise(r, 5) << 10 | Quantise(g, 5) << 5 | Quantise(b, 5);
        const std::uint32_t low = 0x8000 | Quantise(r, 5) << 10 | Quantise(g, 5) << 5 | Quantise(b, 4) << 1;
        return high << 16 | low;
    }
    // Three alpha bits at bit 12 reach at most 0x7000, so bit 15 stays clear, which tells this
    // layout from the opaque one.
    const std::uint32_t alpha = Quantise(colour[3], 3) << 12;
    const std::uint32_t high = alpha | Quantise(r, 4) << 8 | Quantise(g, 4) << 4 | Quantise(b, 4);
    const std::uint32_t low = alpha | Quantise(r, 4) << 8 | Quantise(g, 4) << 4 | Quantise(b, 3) << 1;
    return high << 16 | low;
}
} // namespace

void AppendLevel(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& out)
{
    // Never fewer than two blocks a side: a 4 x 4 level still takes 2 * 2 * 8 = 32 bytes.
    const int across = std::max(width / kBlockSide, 2);
    const int down = std::max(height / kBlockSide, 2);
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(across * down * kBlockBytes), 0);
    for (int by = 0; by < down; ++by)
    {
        for (int bx = 0; bx < across; ++bx)
        {
            std::array<int, 4> sum{};
            int count = 0;
            for (int y = by * kBlockSide; y < std::min((by + 1) * kBlockSide, height); ++y)
            {
                for (int x = bx * kBlockSide; x < std::min((bx + 1) * kBlockSide, width); ++x)
                {
                    for (int c = 0; c < 4; ++c)
                        sum[c] += rgba[(static_cast<std::size_t>(y) * width + x) * 4 + c];
                    ++count;
                }
            }
            // A block past a side smaller than two blocks repeats the image's texel at that corner.
            if (count == 0)
            {
                // In a 4 x 4 level the block at bx = 1 starts at x = 4, which is clamped to 3.
                const std::size_t texel = (static_cast<std::size_t>(std::min(by * kBlockSide, height - 1)) * width +
                                           std::min(bx * kBlockSide, width - 1)) *
                                          4;
                for (int c = 0; c < 4; ++c)
                    sum[c] = rgba[texel + c];
                count = 1;
            }
            for (int& channel : sum)
                channel = (channel + count / 2) / count;
            const std::uint32_t colours = EncodeColours(sum);
            // The pointer is formed after the resize, which may have moved the data. The colour
            // word fills bytes 4 to 7, lowest byte first.
            std::uint8_t* block = out.data() + start + BlockDecoding::TwiddledIndex(bx, by, across, down) * kBlockBytes;
            // The modulation word stays 0: every texel shows the low colour.
            for (int i = 0; i < 4; ++i)
                block[4 + i] = static_cast<std::uint8_t>(colours >> (8 * i));
        }
    }
}
} // namespace SubstanceKitPVRTC
