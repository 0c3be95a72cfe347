#include "Graphics/Textures/TextureClasses.h"

#include "Graphics/Device/TextureDecompression.h"
#include "Graphics/Textures/Cubemap.h"
#include "Graphics/Textures/RenderTexture.h"
#include "Graphics/Textures/Texture2D.h"
#include "Graphics/Textures/TextureDecompression.h"

namespace
{
// The device decodes whole levels of the formats its driver cannot sample.
bool DecompressLevel(int format, int width, int height, const std::uint8_t* data, std::size_t dataSize,
                     std::uint8_t* rgba)
{
    return DecompressTextureImage(format, width, height, data, dataSize, width, height, rgba);
}
} // namespace

void RegisterTextureClasses()
{
    RegisterObjectClass<Texture>();
    RegisterObjectClass<Texture2D>();
    RegisterObjectClass<Cubemap>();
    RegisterObjectClass<RenderTexture>();
    SetTextureDecompressor(DecompressLevel);
}
