/*
 * Answers questions about format codes from one switch-built table, and computes the byte sizes of
 * levels and mip chains on top of it. CalculateImageSize holds the size rule of each format; the
 * mip offset and the chain size are sums of it, while CalculateBlockDataSize raises it to whole
 * blocks for the decoders. Several tests compare code ranges, so they depend on the numeric order
 * of the enum. The integer log and power-of-two helpers at the end also serve the mip
 * calculations.
 */
#include "Graphics/Textures/TextureFormat.h"

#include <algorithm>
#include <bit>

namespace
{
constexpr int kBlockSide = 4;

// Compressed formats have bytesPerPixel 0, because their size cannot be expressed per pixel;
// blockAlign is 4 for the 4 x 4 block formats and 1 for PVRTC and plain pixels.
struct FormatInfo
{
    std::string_view name;
    int bytesPerPixel;
    bool compressed;
    int blockAlign;
};

// Indexed by code; codes outside the ranges have an empty entry.
constexpr FormatInfo GetInfo(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatAlpha8:
        return {"Alpha8", 1, false, 1};
    case kTexFormatARGB4444:
        return {"ARGB4444", 2, false, 1};
    case kTexFormatRGB24:
        return {"RGB24", 3, false, 1};
    case kTexFormatRGBA32:
        return {"RGBA32", 4, false, 1};
    case kTexFormatARGB32:
        return {"ARGB32", 4, false, 1};
    case kTexFormatARGBFloat:
        return {"ARGBFloat", 16, false, 1};
    case kTexFormatRGB565:
        return {"RGB565", 2, false, 1};
    case kTexFormatRGB24Alt:
        return {"RGB24Alt", 3, false, 1};
    case kTexFormatAlpha16:
        return {"Alpha16", 2, false, 1};
    case kTexFormatDXT1:
        return {"DXT1", 0, true, 4};
    case kTexFormatDXT3:
        return {"DXT3", 0, true, 4};
    case kTexFormatDXT5:
        return {"DXT5", 0, true, 4};
    case kTexFormatRGBA4444:
        return {"RGBA4444", 2, false, 1};
    case kTexFormatPVRTC_RGB2:
        return {"PVRTC_RGB2", 0, true, 1};
    case kTexFormatPVRTC_RGBA2:
        return {"PVRTC_RGBA2", 0, true, 1};
    case kTexFormatPVRTC_RGB4:
        return {"PVRTC_RGB4", 0, true, 1};
    case kTexFormatPVRTC_RGBA4:
        return {"PVRTC_RGBA4", 0, true, 1};
    case kTexFormatETC1_RGB:
        return {"ETC1_RGB", 0, true, 4};
    case kTexFormatATC_RGB:
        return {"ATC_RGB", 0, true, 4};
    case kTexFormatATC_RGBA:
        return {"ATC_RGBA", 0, true, 4};
    case kTexFormatBGRA32:
        return {"BGRA32", 4, false, 1};
    case kTexFormatForeign38:
    case kTexFormatForeign39:
    case kTexFormatForeign40:
        // These codes count as valid and compressed but have no name, and CalculateImageSize gives
        // them 0 bytes.
        return {"", 0, true, 1};
    case kTexFormatEAC_R11:
        return {"EAC_R11", 0, true, 4};
    case kTexFormatEAC_R11_SIGNED:
        return {"EAC_R11_SIGNED", 0, true, 4};
    case kTexFormatEAC_RG11:
        return {"EAC_RG11", 0, true, 4};
    case kTexFormatEAC_RG11_SIGNED:
        return {"EAC_RG11_SIGNED", 0, true, 4};
    case kTexFormatETC2_RGB8:
        return {"ETC2_RGB8", 0, true, 4};
    case kTexFormatETC2_RGB8_A1:
        return {"ETC2_RGB8_A1", 0, true, 4};
    case kTexFormatETC2_RGBA8:
        return {"ETC2_RGBA8", 0, true, 4};
    default:
        return {"", 0, false, 1};
    }
}

std::int64_t CountBlocks(int width, int height)
{
    // Each side is rounded up to whole blocks: 5 x 5 gives 2 * 2 = 4. The first factor is widened
    // so that the product is formed in 64 bits.
    return std::int64_t{(width + kBlockSide - 1) / kBlockSide} * ((height + kBlockSide - 1) / kBlockSide);
}

std::int64_t CountBits(int width, int height, int bitsPerPixel)
{
    // Adding 7 rounds up to whole bytes: 5 x 5 at 4 bits is 100 bits, and 107 / 8 gives 13.
    return (std::int64_t{width} * bitsPerPixel * height + 7) / 8;
}

bool IsPVRTC(TextureFormat format)
{
    return format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4;
}
} // namespace

bool IsValidTextureFormat(TextureFormat format)
{
    // The gap from 14 to 29 is refused along with everything outside the two ranges.
    return (format >= kTexFormatAlpha8 && format <= kTexFormatRGBA4444) ||
           (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatETC2_RGBA8);
}

bool IsCompressedTextureFormat(TextureFormat format)
{
    return GetInfo(format).compressed;
}

bool IsBlittableTextureFormat(TextureFormat format)
{
    // Alpha16 is uncompressed yet left out, because the first range ends one code before it.
    return (format >= kTexFormatAlpha8 && format <= kTexFormatRGB24Alt) || format == kTexFormatRGBA4444 ||
           format == kTexFormatBGRA32;
}

std::string_view GetTextureFormatName(TextureFormat format)
{
    return GetInfo(format).name;
}

int GetBytesFromTextureFormat(TextureFormat format)
{
    return GetInfo(format).bytesPerPixel;
}

int GetTextureFormatBlockAlign(TextureFormat format)
{
    return GetInfo(format).blockAlign;
}

int GetCompressedBlockBytes(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatDXT1:
    case kTexFormatETC1_RGB:
    case kTexFormatATC_RGB:
    case kTexFormatEAC_R11:
    case kTexFormatEAC_R11_SIGNED:
    case kTexFormatETC2_RGB8:
    case kTexFormatETC2_RGB8_A1:
        return 8;
    // PVRTC and uncompressed codes land here too, so the answer has meaning only for formats
    // stored in 4 x 4 blocks.
    default:
        return 16;
    }
}

std::int64_t CalculateImageSize(int width, int height, TextureFormat format)
{
    if (width < 0 || height < 0)
        return 0;
    switch (format)
    {
    case kTexFormatDXT1:
    case kTexFormatATC_RGB:
        return CountBlocks(width, height) * 8;
    case kTexFormatDXT3:
    case kTexFormatDXT5:
    case kTexFormatATC_RGBA:
        return CountBlocks(width, height) * 16;
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        // Small PVRTC levels are padded to a minimum size: a 1 x 1 level counts as 8 x 8 at 4
        // bits, or 16 x 8 at 2 bits, which is 32 bytes either way.
        return CountBits(std::max(width, 8), std::max(height, 8), 4);
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2:
        return CountBits(std::max(width, 16), std::max(height, 8), 2);
    case kTexFormatETC1_RGB:
    case kTexFormatEAC_R11:
    case kTexFormatEAC_R11_SIGNED:
    case kTexFormatETC2_RGB8:
    case kTexFormatETC2_RGB8_A1:
        // Sides are raised to 4 but not rounded to multiples of 4, so a 5 x 5 level counts 13
        // bytes here although its four blocks occupy 32.
        return CountBits(std::max(width, 4), std::max(height, 4), 4);
    case kTexFormatEAC_RG11:
    case kTexFormatEAC_RG11_SIGNED:
    case kTexFormatETC2_RGBA8:
        return CountBits(std::max(width, 4), std::max(height, 4), 8);
    case kTexFormatForeign38:
    case kTexFormatForeign39:
    case kTexFormatForeign40:
        return 0;
    default:
        // An unknown code has 0 bytes per pixel and therefore size 0.
        return std::int64_t{height} * width * GetBytesFromTextureFormat(format);
    }
}

std::int64_t CalculateBlockDataSize(int width, int height, TextureFormat format)
{
    if (width <= 0 || height <= 0)
        return 0;
    if (IsPVRTC(format))
    {
        // Relies on the two 2-bit codes being numbered below the two 4-bit ones.
        const bool twoBits = format <= kTexFormatPVRTC_RGBA2;
        // A PVRTC block is 8 bytes and covers 8 x 4 texels at 2 bits or 4 x 4 at 4 bits, with at
        // least two blocks each way. A 4 x 4 level at 4 bits thus needs 2 * 2 * 8 = 32 bytes.
        const std::int64_t across = std::max(width / (twoBits ? 8 : 4), 2);
        const std::int64_t down = std::max(height / 4, 2);
        return across * down * 8;
    }
    // For a 5 x 5 ETC1 level the maximum picks the 32 bytes of whole blocks over the 13 of the
    // pixel count.
    if (IsCompressedTextureFormat(format) && GetTextureFormatBlockAlign(format) == kBlockSide)
        return std::max(CountBlocks(width, height) * GetCompressedBlockBytes(format),
                        CalculateImageSize(width, height, format));
    return CalculateImageSize(width, height, format);
}

std::int64_t GetRowBytes(int width, TextureFormat format)
{
    return std::int64_t{width} * GetBytesFromTextureFormat(format);
}

std::int64_t CalculateMipMapOffset(int width, int height, TextureFormat format, int level)
{
    if (width <= 0 || height <= 0 || level <= 0)
        return 0;
    std::int64_t offset = 0;
    // Sides stop shrinking at 1, and the limit of 32 keeps the shift below the width of an int.
    // For 8 x 4 RGBA32, the offset of level 2 is 128 + 32 = 160.
    for (int i = 0; i < level && i < 32; ++i)
        offset += CalculateImageSize(std::max(1, width >> i), std::max(1, height >> i), format);
    return offset;
}

std::int64_t CalculateImageMipMapSize(int width, int height, TextureFormat format)
{
    // The offset of the level just past the last one is the size of the whole chain.
    return CalculateMipMapOffset(width, height, format, CalculateMipMapCount3D(width, height, 1));
}

int CalculateMipMapCount3D(int width, int height, int depth)
{
    // The largest side decides: 8 x 2 x 1 has FloorLog2(8) + 1 = 4 levels.
    return FloorLog2(std::max({width, height, depth})) + 1;
}

int GetBestMatchingMipLevel(int sourceWidth, int sourceHeight, int wantedWidth, int wantedHeight)
{
    // Each difference counts the halvings from source to wanted size, and the larger one wins:
    // from 256 x 256 to 64 x 128 gives 2 and 1, so level 2. Wanting more than the source has gives
    // level 0.
    const int byWidth = FloorLog2(sourceWidth) - FloorLog2(wantedWidth);
    const int byHeight = FloorLog2(sourceHeight) - FloorLog2(wantedHeight);
    return std::max({byWidth, byHeight, 0});
}

bool IsDepthRenderTextureFormat(int renderTextureFormat)
{
    return renderTextureFormat == 1 || renderTextureFormat == 3;
}

bool IsFilterRestrictedRenderTextureFormat(int renderTextureFormat)
{
    switch (renderTextureFormat)
    {
    case 1:
    case 2:
    case 3:
    case 13:
    case 15:
        return true;
    default:
        return false;
    }
}

int FloorLog2(int value)
{
    return value >= 1 ? std::bit_width(static_cast<unsigned>(value)) - 1 : 0;
}

bool IsPowerOfTwo(int value)
{
    // The sign test is needed because the lowest int, read as unsigned, has a single bit set.
    return value > 0 && std::has_single_bit(static_cast<unsigned>(value));
}

int NextPowerOfTwo(int value)
{
    if (value <= 1)
        return 1;
    // The next power above 2^30 does not fit in an int, so larger values are answered with 2^30,
    // which is less than the input.
    if (value > (1 << 30))
        return 1 << 30;
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(value)));
}
