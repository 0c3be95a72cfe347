// The decoders behind DecompressTextureImage, one for each family of block formats, and the walk over 4 x 4 blocks
// that they share. Each writes `RGBA32` pixels into a destination of `destinationWidth` x `destinationHeight` and
// reads at most `sourceSize` bytes. Internal to the texture code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace BlockDecoding
{
// Sixteen texels of one block, row by row, four bytes each.
using Texels = std::array<std::uint8_t, 64>;

struct Destination
{
    std::uint8_t* pixels;
    int width;
    int height;
};

// Calls `decode(block, texels)` for every 4 x 4 block of a `width` x `height` level, with a copy of the block's bytes
// that is zero past the end of the source, and stores the texels that fall inside the destination.
template <std::size_t BlockBytes, class Decode>
void ForEachBlock(const std::uint8_t* source, std::size_t sourceSize, int width, int height,
                  const Destination& destination, Decode&& decode)
{
    const int across = (width + 3) / 4;
    const int down = (height + 3) / 4;
    for (int row = 0; row < down; ++row)
    {
        for (int column = 0; column < across; ++column)
        {
            std::array<std::uint8_t, BlockBytes> block{};
            const std::size_t offset = (static_cast<std::size_t>(row) * across + column) * BlockBytes;
            if (offset < sourceSize)
                std::memcpy(block.data(), source + offset, std::min(BlockBytes, sourceSize - offset));
            Texels texels{};
            decode(block.data(), texels);
            for (int y = 0; y < 4; ++y)
            {
                const int pixelY = row * 4 + y;
                if (pixelY >= destination.height || pixelY >= height)
                    break;
                for (int x = 0; x < 4; ++x)
                {
                    const int pixelX = column * 4 + x;
                    if (pixelX >= destination.width || pixelX >= width)
                        break;
                    std::memcpy(destination.pixels +
                                    (static_cast<std::size_t>(pixelY) * destination.width + pixelX) * 4,
                                &texels[static_cast<std::size_t>(y * 4 + x) * 4], 4);
                }
            }
        }
    }
}

inline std::uint64_t ReadBigEndian64(const std::uint8_t* bytes)
{
    std::uint64_t word = 0;
    for (int i = 0; i < 8; ++i)
        word = (word << 8) | bytes[i];
    return word;
}

inline std::uint32_t ReadLittleEndian32(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) | (std::uint32_t{bytes[2]} << 16) |
           (std::uint32_t{bytes[3]} << 24);
}

inline std::uint16_t ReadLittleEndian16(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

void DecodeDXT1(const std::uint8_t* source, std::size_t sourceSize, int width, int height, const Destination& to);
void DecodeDXT3(const std::uint8_t* source, std::size_t sourceSize, int width, int height, const Destination& to);
void DecodeDXT5(const std::uint8_t* source, std::size_t sourceSize, int width, int height, const Destination& to);
void DecodeATCRGB(const std::uint8_t* source, std::size_t sourceSize, int width, int height, const Destination& to);
void DecodeATCRGBA(const std::uint8_t* source, std::size_t sourceSize, int width, int height, const Destination& to);

void DecodeETC1(const std::uint8_t* source, std::size_t sourceSize, int width, int height, const Destination& to);
void DecodeETC2RGB(const std::uint8_t* source, std::size_t sourceSize, int width, int height, const Destination& to);
void DecodeETC2RGBA1(const std::uint8_t* source, std::size_t sourceSize, int width, int height, const Destination& to);
void DecodeETC2RGBA8(const std::uint8_t* source, std::size_t sourceSize, int width, int height, const Destination& to);
void DecodeEAC(const std::uint8_t* source, std::size_t sourceSize, int width, int height, bool twoChannels,
               bool isSigned, const Destination& to);

// Where block (x, y) of a PVRTC image of across x down blocks lies: the bits of its column and row interleaved.
std::size_t TwiddledIndex(int x, int y, int across, int down);

void DecodePVRTC(const std::uint8_t* source, std::size_t sourceSize, int width, int height, bool twoBitsPerPixel,
                 const Destination& to);
} // namespace BlockDecoding
