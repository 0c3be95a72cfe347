/*
 * Creates a texture object, gives it storage, runs the callback once for every pixel and uploads
 * the result. The 2D and cubemap makers share CreateHiddenTexture, while the volume maker uses
 * Texture3D's own Create. A null result means that creation or initialization failed; an object
 * already made by then is destroyed first. The callbacks write straight into the texture's image
 * memory, so they must stay within one pixel of the format.
 */
#include "Graphics/Textures/TextureFromFunction.h"

#include "Graphics/Device/GfxDevice.h"

#include "Graphics/Textures/Cubemap.h"
#include "Graphics/Textures/Texture2D.h"
#include "Graphics/Textures/Texture3D.h"

namespace
{
// The object gets its defaults and its load call before any storage exists; the caller must still
// initialize its image.
template <class T>
T* CreateHiddenTexture()
{
    T* texture = CreateObject<T>();
    if (texture == nullptr)
        return nullptr;
    texture->ResetDefaults();
    texture->OnLoaded(LoadMode::CreatedFromCode);
    texture->SetHideFlags(HideFlags::HideAndDontSave);
    return texture;
}

// Pixel only sets the pointer type that the callback receives. The step between pixels comes from
// the format, so the two must agree in size, such as std::uint16_t with a 2-byte format.
template <class Pixel, class Fill>
Texture2D* CreateFilledTexture(int width, int height, TextureFormat format, const Fill& fill, bool mipMapped)
{
    Texture2D* texture = CreateHiddenTexture<Texture2D>();
    if (texture == nullptr)
        return nullptr;
    if (!texture->InitTexture(width, height, format, mipMapped ? Texture2D::kMipmapMask : 0, 1, 0))
    {
        DestroySingleObject(texture);
        return nullptr;
    }
    texture->GetSettings().m_Aniso = 0;
    std::uint8_t* data = texture->GetRawImageData();
    const int bytes = GetBytesFromTextureFormat(format);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // Rows are packed: pixel (2, 1) of a 4-wide RGBA32 image starts at byte (1 * 4 + 2) *
            // 4 = 24.
            std::uint8_t* pixel = data + (static_cast<std::size_t>(y) * width + x) * bytes;
            // The last two arguments are the device size, which the texture reports itself, not
            // the requested size.
            fill(texture, reinterpret_cast<Pixel*>(pixel), x, y, texture->GetDeviceWidth(), texture->GetDeviceHeight());
        }
    }
    // The upload has to follow the loops, or it would miss pixels not yet written.
    if (mipMapped)
        texture->UpdateImageData();
    else
        texture->UpdateImageDataDontTouchMipmap();
    return texture;
}
} // namespace

Texture2D* CreateTextureFromFunction(int width, int height, TextureFormat format, const TexturePixelFunction& fill,
                                     bool mipMapped)
{
    return CreateFilledTexture<std::uint8_t>(width, height, format, fill, mipMapped);
}

Texture2D* CreateTextureFromFunction16(int width, int height, TextureFormat format, const TexturePixel16Function& fill,
                                       bool mipMapped)
{
    return CreateFilledTexture<std::uint16_t>(width, height, format, fill, mipMapped);
}

Texture3D* CreateTexture3DFromFunction(int width, int height, int depth, TextureFormat format,
                                       const TextureVoxelFunction& fill)
{
    // Support is tested before an object exists, so this exit has nothing to destroy.
    if (!IsGfxDevice() || !GetGraphicsCaps().has3DTexture)
        return nullptr;
    Texture3D* texture = Texture3D::Create();
    if (texture == nullptr)
        return nullptr;
    texture->SetHideFlags(HideFlags::HideAndDontSave);
    if (!texture->InitTexture(width, height, depth, format, false))
    {
        DestroySingleObject(texture);
        return nullptr;
    }
    texture->GetSettings().m_Aniso = 0;
    const int bytes = GetBytesFromTextureFormat(format);
    std::uint8_t* data = texture->GetImageData();
    for (int z = 0; z < depth; ++z)
    {
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                // x runs fastest, then y, then z: voxel (1, 2, 3) of a 4 x 4 x 4 volume has index
                // (3 * 4 + 2) * 4 + 1 = 57.
                const std::size_t index = (static_cast<std::size_t>(z) * height + y) * width + x;
                fill(texture, data + index * bytes, x, y, z, width, height, depth);
            }
        }
    }
    texture->UpdateImageData(false);
    return texture;
}

Vector3f GetCubemapTexelDirection(int face, int column, int row, int width, int height)
{
    // Both coordinates start at -1 and stop one step short of 1: in a 4-wide face, columns 0 to 3
    // give -1, -0.5, 0 and 0.5. The resulting vector is not normalized; its component along the
    // face axis is 1 or -1.
    const float u = 2.0f * static_cast<float>(column) / static_cast<float>(width) - 1.0f;
    const float v = 2.0f * static_cast<float>(row) / static_cast<float>(height) - 1.0f;
    switch (face)
    {
    case 0:
        return {1.0f, -v, -u};
    case 1:
        return {-1.0f, -v, u};
    case 2:
        return {u, 1.0f, v};
    case 3:
        return {u, -1.0f, -v};
    case 4:
        return {u, -v, 1.0f};
    // Any face number other than 0 to 4 is treated as -Z.
    default:
        return {-u, -v, -1.0f};
    }
}

Cubemap* CreateCubemapFromFunction(int size, TextureFormat format, const CubemapTexelFunction& fill)
{
    Cubemap* cubemap = CreateHiddenTexture<Cubemap>();
    if (cubemap == nullptr)
        return nullptr;
    if (!cubemap->InitCubemap(size, size, format, 0))
    {
        DestroySingleObject(cubemap);
        return nullptr;
    }
    const int bytes = GetBytesFromTextureFormat(format);
    for (int face = 0; face < Cubemap::kFaceCount; ++face)
    {
        std::uint8_t* data = cubemap->GetRawImageData(face);
        for (int row = 0; row < size; ++row)
        {
            for (int column = 0; column < size; ++column)
            {
                const std::size_t index = static_cast<std::size_t>(row) * size + column;
                fill(cubemap, data + index * bytes, GetCubemapTexelDirection(face, column, row, size, size));
            }
        }
    }
    // A single upload follows once every face is filled.
    cubemap->UpdateImageDataDontTouchMipmap();
    return cubemap;
}
