/*
 * Maps each compressed format code to its block decoder and hands over the source bytes together
 * with a Destination that carries the output pointer and size. The three ETC2 entry points skip
 * the dispatch and the argument checks, so their callers must pass usable pointers and sizes.
 */
#include "Graphics/Textures/TextureDecompression.h"

#include "Graphics/Textures/BlockDecoders.h"

using namespace BlockDecoding;

void DecodeETC2RGBImage(std::uint8_t* destination, const std::uint8_t* source, std::size_t sourceSize, int width,
                        int height)
{
    // The destination gets the size of the image itself, so only the padding texels of partial
    // edge blocks fall outside it.
    DecodeETC2RGB(source, sourceSize, width, height, {destination, width, height});
}

void DecodeETC2RGBA1Image(std::uint8_t* destination, const std::uint8_t* source, std::size_t sourceSize, int width,
                          int height)
{
    DecodeETC2RGBA1(source, sourceSize, width, height, {destination, width, height});
}

void DecodeETC2RGBA8Image(std::uint8_t* destination, const std::uint8_t* source, std::size_t sourceSize, int width,
                          int height)
{
    DecodeETC2RGBA8(source, sourceSize, width, height, {destination, width, height});
}

bool DecompressTextureImage(TextureFormat format, int width, int height, const std::uint8_t* source,
                            std::size_t sourceSize, int destinationWidth, int destinationHeight,
                            std::uint8_t* destination)
{
    // Nulls and empty sizes are refused before a decoder is chosen. A short sourceSize is no
    // failure here, since the decoders read missing blocks as zeros.
    if (source == nullptr || destination == nullptr || width <= 0 || height <= 0 || destinationWidth <= 0 ||
        destinationHeight <= 0)
        return false;
    // The destination size is independent of the level size. A 5 x 5 level is stored as 2 x 2
    // blocks, which cover 8 x 8 texels; a 5 x 5 destination keeps only the first five of each row
    // and column.
    const Destination to{destination, destinationWidth, destinationHeight};
    switch (format)
    {
    case kTexFormatDXT1:
        DecodeDXT1(source, sourceSize, width, height, to);
        return true;
    case kTexFormatDXT3:
        DecodeDXT3(source, sourceSize, width, height, to);
        return true;
    case kTexFormatDXT5:
        DecodeDXT5(source, sourceSize, width, height, to);
        return true;
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2:
        // The flag selects the 2-bit layout; the RGB and RGBA codes share one decoder.
        DecodePVRTC(source, sourceSize, width, height, true, to);
        return true;
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        DecodePVRTC(source, sourceSize, width, height, false, to);
        return true;
    case kTexFormatETC1_RGB:
        DecodeETC1(source, sourceSize, width, height, to);
        return true;
    case kTexFormatATC_RGB:
        DecodeATCRGB(source, sourceSize, width, height, to);
        return true;
    case kTexFormatATC_RGBA:
        DecodeATCRGBA(source, sourceSize, width, height, to);
        return true;
    case kTexFormatEAC_R11:
        // The first flag asks for two channels, the second for signed values, so EAC_RG11_SIGNED
        // passes true, true.
        DecodeEAC(source, sourceSize, width, height, false, false, to);
        return true;
    case kTexFormatEAC_R11_SIGNED:
        DecodeEAC(source, sourceSize, width, height, false, true, to);
        return true;
    case kTexFormatEAC_RG11:
        DecodeEAC(source, sourceSize, width, height, true, false, to);
        return true;
    case kTexFormatEAC_RG11_SIGNED:
        DecodeEAC(source, sourceSize, width, height, true, true, to);
        return true;
    case kTexFormatETC2_RGB8:
        DecodeETC2RGB(source, sourceSize, width, height, to);
        return true;
    case kTexFormatETC2_RGB8_A1:
        DecodeETC2RGBA1(source, sourceSize, width, height, to);
        return true;
    case kTexFormatETC2_RGBA8:
        DecodeETC2RGBA8(source, sourceSize, width, height, to);
        return true;
    // Uncompressed codes and the three Foreign codes end here, before anything is written.
    default:
        return false;
    }
}

bool DecompressTextureImage(TextureFormat format, int width, int height, const std::uint8_t* source,
                            std::size_t sourceSize, int destinationWidth, int destinationHeight,
                            std::uint8_t* destination, int)
{
    // Passing eight arguments selects the overload above, so this does not call itself.
    return DecompressTextureImage(format, width, height, source, sourceSize, destinationWidth, destinationHeight,
                                  destination);
}
