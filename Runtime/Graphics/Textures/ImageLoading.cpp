#include "Graphics/Textures/ImageLoading.h"

#include "Core/Log/Log.h"
#include "Graphics/Device/GraphicsCaps.h"
#include "Graphics/Textures/ImageCodecs.h"
#include "Graphics/Textures/Texture2D.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kPlaceholderSide = 8;
// Rows in memory order, row 0 first.
constexpr const char* kPlaceholder[kPlaceholderSide] = {
    "...XX...", "...XX...", "........", "...XX...", "....XX..", ".XX..XX.", ".XX..XX.", "..XXXX..",
};

bool IsDXT(TextureFormat format)
{
    return format == kTexFormatDXT1 || format == kTexFormatDXT3 || format == kTexFormatDXT5;
}

// Makes the texture `width` x `height` in `format` unless it is so already with its pixels in place.
bool PrepareTexture(Texture2D& texture, int width, int height, TextureFormat format)
{
    const bool matches = texture.GetDataWidth() == width && texture.GetDataHeight() == height &&
                         texture.GetTextureFormat() == format && texture.GetRawImageData() != nullptr &&
                         texture.GetImageCount() >= 1;
    if (matches)
        return true;
    const int flags = texture.HasMipMap() ? Texture2D::kMipmapMask : 0;
    return texture.InitTexture(width, height, format, flags, 1);
}

// Copies a decoded image into level 0 of the texture, whose format and size it has.
void CopyIntoLevelZero(Texture2D& texture, const Image& image)
{
    ImageReference level;
    if (texture.GetImageReference(&level, 0, 0))
        ImageReference::BlitImage(level, image, kBlitCopy);
}

bool LoadDecoded(Texture2D& texture, const Image& image, TextureFormat plainFormat, TextureFormat compressedFormat,
                 bool compress)
{
    const TextureFormat format = compress ? compressedFormat : plainFormat;
    if (!PrepareTexture(texture, image.width, image.height, format))
        return false;
    if (!compress)
        CopyIntoLevelZero(texture, image);
    // With compression the pixels would go to a compressor, which this engine lacks: the texture keeps no image.
    return true;
}

void LoadPlaceholder(Texture2D& texture)
{
    if (!texture.InitTexture(kPlaceholderSide, kPlaceholderSide, kTexFormatRGB24, 0, 1))
        return;
    std::uint8_t* pixels = texture.GetRawImageData();
    for (int y = 0; y < kPlaceholderSide; ++y)
    {
        for (int x = 0; x < kPlaceholderSide; ++x)
        {
            const bool red = kPlaceholder[y][x] == 'X';
            std::uint8_t* pixel = pixels + (y * kPlaceholderSide + x) * 3;
            pixel[0] = 255;
            pixel[1] = red ? 0 : 255;
            pixel[2] = red ? 0 : 255;
        }
    }
}
} // namespace

bool LoadImageIntoTexture(Texture2D& texture, const std::uint8_t* data, std::size_t size, bool compress,
                          bool makeNoLongerReadable)
{
    // Only a device that says so compresses on load; neither device of this engine does.
    compress = compress && GetGraphicsCaps().compressesTexturesOnLoad;
    bool loaded = false;
    Image image;
    if (DecodeJPEG(data, size, Texture2D::kMaxSide, image))
        loaded = LoadDecoded(texture, image, kTexFormatRGB24, kTexFormatDXT1, compress);
    else if (DecodePNG(data, size, Texture2D::kMaxSide, image))
        loaded = LoadDecoded(texture, image, kTexFormatARGB32, kTexFormatDXT5, compress);
    if (!loaded)
        LoadPlaceholder(texture);
    if (IsDXT(texture.GetTextureFormat()))
        return false;
    if (makeNoLongerReadable)
    {
        texture.SetIsReadable(false);
        texture.SetIsUnreloadable(true);
    }
    texture.UpdateImageData();
    return loaded;
}
