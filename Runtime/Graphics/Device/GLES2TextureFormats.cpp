/*
 * Translates numeric codes for texture formats, comparisons, blending and stencil work into OpenGL
 * ES values. The texture lookup tries the plain formats first, then a compressed one that the
 * driver supports, and last falls back to RGBA bytes if the level size function knows the format.
 * That function therefore decides both how many bytes a level takes and which compressed formats
 * can be decoded. The state lookups keep nothing and answer a fixed default for codes out of
 * range.
 */
#include "Graphics/Device/GLES2Internal.h"

#include <algorithm>

namespace
{
enum TextureFormatCode
{
    kAlpha8 = 1,
    kARGB4444 = 2,
    kRGB24 = 3,
    kRGBA32 = 4,
    kARGB32 = 5,
    kARGBFloat = 6,
    kRGB565 = 7,
    kRGB24Alt = 8,
    kAlpha16 = 9,
    kDXT1 = 10,
    kDXT3 = 11,
    kDXT5 = 12,
    kRGBA4444 = 13,
    kPVRTC_RGB2 = 30,
    kPVRTC_RGBA2 = 31,
    kPVRTC_RGB4 = 32,
    kPVRTC_RGBA4 = 33,
    kETC1_RGB = 34,
    kATC_RGB = 35,
    kATC_RGBA = 36,
    kBGRA32 = 37,
    kEAC_R11 = 41,
    kEAC_RG11_SIGNED = 44,
    kETC2_RGB8 = 45,
    kETC2_RGBA8 = 47,
};

// Counts 4 by 4 blocks, with a partly filled block counted whole: 5 by 5 texels take 2 * 2 = 4
// blocks.
std::size_t Blocks(int width, int height)
{
    return static_cast<std::size_t>((width + 3) / 4) * static_cast<std::size_t>((height + 3) / 4);
}

// Answers 0 for a compressed code without an entry, such as kETC2_RGB8, which sends
// GetGLES2TextureFormat on to its decoding fallback.
GLenum CompressedGLFormat(int format)
{
    switch (format)
    {
    case kDXT1:
        return 0x83F1; // RGBA DXT1
    case kDXT3:
        return 0x83F2;
    case kDXT5:
        return 0x83F3;
    case kPVRTC_RGB2:
        return 0x8C01;
    case kPVRTC_RGBA2:
        return 0x8C03;
    case kPVRTC_RGB4:
        return 0x8C00;
    case kPVRTC_RGBA4:
        return 0x8C02;
    case kETC1_RGB:
        return 0x8D64;
    case kATC_RGB:
        return 0x8C92;
    case kATC_RGBA:
        return 0x87EE;
    default:
        return 0;
    }
}
} // namespace

// The range 30 to 36 stops before kBGRA32 (37), which is uncompressed; 38 to 40 count as
// compressed although their level size is 0.
bool IsGLES2CompressedFormat(int format)
{
    return (format >= kDXT1 && format <= kDXT5) || (format >= kPVRTC_RGB2 && format <= kATC_RGBA) ||
           (format >= 38 && format <= 40) || (format >= kEAC_R11 && format <= kETC2_RGBA8);
}

std::size_t GetGLES2LevelSize(int format, int width, int height)
{
    const auto w = static_cast<std::size_t>(std::max(width, 0));
    const auto h = static_cast<std::size_t>(std::max(height, 0));
    switch (format)
    {
    case kDXT1:
    case kATC_RGB:
        return Blocks(width, height) * 8;
    case kDXT3:
    case kDXT5:
    case kATC_RGBA:
        return Blocks(width, height) * 16;
    case kPVRTC_RGB4:
    case kPVRTC_RGBA4:
        // The storage never covers less than 8 by 8 texels at 4 bits each, so a 1 by 1 level still
        // takes 8 * 4 * 8 / 8 = 32 bytes.
        return (std::max<std::size_t>(w, 8) * 4 * std::max<std::size_t>(h, 8) + 7) / 8;
    case kPVRTC_RGB2:
    case kPVRTC_RGBA2:
        return (std::max<std::size_t>(w, 16) * 2 * std::max<std::size_t>(h, 8) + 7) / 8;
    case kETC1_RGB:
    case 41:
    case 42:
    case kETC2_RGB8:
    case 46:
        return (std::max<std::size_t>(w, 4) * 4 * std::max<std::size_t>(h, 4) + 7) / 8;
    case 43:
    case kEAC_RG11_SIGNED:
    case kETC2_RGBA8:
        return (std::max<std::size_t>(w, 4) * 8 * std::max<std::size_t>(h, 4) + 7) / 8;
    case 38:
    case 39:
    case 40:
        // Size 0 marks these codes as unknown here, and GetGLES2TextureFormat then refuses them.
        return 0;
    case kAlpha8:
        return w * h;
    case kARGB4444:
    case kRGB565:
    case kAlpha16:
    case kRGBA4444:
        return w * h * 2;
    case kRGB24:
    case kRGB24Alt:
        return w * h * 3;
    case kRGBA32:
    case kARGB32:
    case kBGRA32:
        return w * h * 4;
    case kARGBFloat:
        return w * h * 16;
    default:
        return 0;
    }
}

bool GetGLES2TextureFormat(int format, GLES2TextureFormat& out)
{
    out = GLES2TextureFormat{};
    const GraphicsCaps& caps = GetGraphicsCaps();
    switch (format)
    {
    case kAlpha8:
        out = {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, false, 0};
        return true;
    case kAlpha16:
        // The last value names the format the pixels are to be turned into first, 0 when they go
        // up as stored; here 16-bit alpha becomes 8-bit.
        out = {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, false, kAlpha8};
        return true;
    case kARGB4444:
        out = {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, false, kRGBA4444};
        return true;
    case kRGBA4444:
        out = {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, false, 0};
        return true;
    case kRGB24:
    case kRGB24Alt:
        out = {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, false, 0};
        return true;
    case kRGBA32:
        out = {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, false, 0};
        return true;
    case kARGB32:
    case kBGRA32:
        out = {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, false, kRGBA32};
        return true;
    case kRGB565:
        out = {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false, 0};
        return true;
    default:
        break;
    }
    if (!IsGLES2CompressedFormat(format))
        return false;
    const GLenum compressed = CompressedGLFormat(format);
    if (compressed != 0 && caps.supportsTextureFormat[static_cast<std::size_t>(format)])
    {
        // Compressed uploads take no pixel type, hence the 0.
        out = {compressed, compressed, 0, true, 0};
        return true;
    }
    // A format the driver cannot sample is decoded into RGBA bytes at upload.
    if (GetGLES2LevelSize(format, 4, 4) > 0)
    {
        out = {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, false, kRGBA32};
        return true;
    }
    return false;
}

GLenum GLES2CompareFunction(int compare)
{
    // Codes 0 and 8 both select the test that passes; 4, for example, gives GL_LEQUAL.
    constexpr GLenum kFunctions[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                     GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return compare >= 0 && compare <= 8 ? kFunctions[compare] : GL_ALWAYS;
}

GLenum GLES2BlendFactor(int factor)
{
    constexpr GLenum kFactors[] = {GL_ZERO,
                                   GL_ONE,
                                   GL_DST_COLOR,
                                   GL_SRC_COLOR,
                                   GL_ONE_MINUS_DST_COLOR,
                                   GL_SRC_ALPHA,
                                   GL_ONE_MINUS_SRC_COLOR,
                                   GL_DST_ALPHA,
                                   GL_ONE_MINUS_DST_ALPHA,
                                   GL_SRC_ALPHA_SATURATE,
                                   GL_ONE_MINUS_SRC_ALPHA};
    // A factor outside 0 to 10 gives GL_ONE, so the array is never read past its end.
    return factor >= 0 && factor <= 10 ? kFactors[factor] : GL_ONE;
}

GLenum GLES2BlendOp(int op)
{
    switch (op)
    {
    case 1:
        return GL_FUNC_SUBTRACT;
    case 2:
        return GL_FUNC_REVERSE_SUBTRACT;
    case 3:
        // ES 2.0 core has no minimum or maximum, so this value and the next need the driver's
        // blend_minmax extension.
        return 0x8007; // MIN_EXT
    case 4:
        return 0x8008; // MAX_EXT
    default:
        return GL_FUNC_ADD;
    }
}

GLenum GLES2StencilOp(int op)
{
    constexpr GLenum kOps[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return op >= 0 && op <= 7 ? kOps[op] : GL_KEEP;
}
