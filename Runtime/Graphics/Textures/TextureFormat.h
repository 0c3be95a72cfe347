// The pixel formats of textures and images, and the byte-size rules of their images and mip chains. A format is a
// 32-bit code; only the codes listed here are valid, and a code read from a file is checked with
// IsValidTextureFormat before anything else uses it. Sizes are computed in 64 bits and answered as such, so that a
// caller can refuse what would not fit. Stateless; any thread.
#pragma once

#include <cstdint>
#include <string_view>

using TextureFormat = std::int32_t;

enum : TextureFormat
{
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatARGBFloat = 6,
    kTexFormatRGB565 = 7,
    kTexFormatRGB24Alt = 8,
    kTexFormatAlpha16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC1_RGB = 34,
    kTexFormatATC_RGB = 35,
    kTexFormatATC_RGBA = 36,
    kTexFormatBGRA32 = 37,
    kTexFormatForeign38 = 38,
    kTexFormatForeign39 = 39,
    kTexFormatForeign40 = 40,
    kTexFormatEAC_R11 = 41,
    kTexFormatEAC_R11_SIGNED = 42,
    kTexFormatEAC_RG11 = 43,
    kTexFormatEAC_RG11_SIGNED = 44,
    kTexFormatETC2_RGB8 = 45,
    kTexFormatETC2_RGB8_A1 = 46,
    kTexFormatETC2_RGBA8 = 47,
};

// Codes 1 to 13 and 30 to 47.
bool IsValidTextureFormat(TextureFormat format);
bool IsCompressedTextureFormat(TextureFormat format);
// The codes that an image reference can address pixel by pixel: 1 to 8, 13 and 37.
bool IsBlittableTextureFormat(TextureFormat format);
// The name in the format table, or an empty text.
std::string_view GetTextureFormatName(TextureFormat format);

// 0 for compressed codes.
int GetBytesFromTextureFormat(TextureFormat format);
// The granularity of device sizes: 4 for the block formats, else 1.
int GetTextureFormatBlockAlign(TextureFormat format);
// Bytes of one 4 x 4 block as the block copy counts them: 8 or 16.
int GetCompressedBlockBytes(TextureFormat format);

// Bytes of one level; 0 for a negative side. The ETC and EAC rules count pixels, not blocks.
std::int64_t CalculateImageSize(int width, int height, TextureFormat format);
std::int64_t GetRowBytes(int width, TextureFormat format);
// Bytes of levels 0 to level - 1.
std::int64_t CalculateMipMapOffset(int width, int height, TextureFormat format, int level);
std::int64_t CalculateImageMipMapSize(int width, int height, TextureFormat format);
int CalculateMipMapCount3D(int width, int height, int depth);
int GetBestMatchingMipLevel(int sourceWidth, int sourceHeight, int wantedWidth, int wantedHeight);
// Bytes that the block decoders read for one level: whole blocks, at least the image size.
std::int64_t CalculateBlockDataSize(int width, int height, TextureFormat format);

// Tests on render-texture format codes, which are numbered apart from these.
bool IsDepthRenderTextureFormat(int renderTextureFormat);
bool IsFilterRestrictedRenderTextureFormat(int renderTextureFormat);

// floor(log2(value)) for value >= 1; 0 below.
int FloorLog2(int value);
bool IsPowerOfTwo(int value);
int NextPowerOfTwo(int value);
