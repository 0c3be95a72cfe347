/*
 * Validates a cube texture's shape, sends its six faces to the graphics device and rebuilds their
 * mip chains, on storage inherited from Texture2D. InitCubemap sets up the faces, which
 * RebuildMipMap and UploadTexture later read from m_ImageData. An upload releases that data when
 * the texture is not readable, so pixel changes and mip rebuilds must come before it.
 */
#include "Graphics/Textures/Cubemap.h"

#include "Graphics/Device/GfxDevice.h"

#include "Core/Log/Log.h"
#include "Objects/Transfer/Transfers.h"

Cubemap::Cubemap(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode), m_SourceTextures(kFaceCount) {}

template <class TransferFunction>
void Cubemap::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SourceTextures, "m_SourceTextures");
    transfer.Align();
}

INSTANTIATE_OBJECT_TRANSFER(Cubemap);

bool Cubemap::InitCubemap(int width, int height, TextureFormat format, int flags)
{
    if (!::IsPowerOfTwo(width) || !::IsPowerOfTwo(height))
    {
        LogError("Texture has non-power of two size", GetInstanceID());
        return false;
    }
    if (width != height)
    {
        LogError("Cubemap faces must be square", GetInstanceID());
        return false;
    }
    return InitTexture(width, width, format, flags, kFaceCount, 0);
}

void Cubemap::UploadTexture(bool force)
{
    if (!IsGfxDevice() || !GetGraphicsCaps().hasCubeMapTexture)
        return;
    // The device ID is created on the first upload and kept, so later uploads reach the same
    // texture.
    if (m_TexID == 0)
        m_TexID = GetGfxDevice().CreateTextureID();
    if (m_DeviceWidth != m_DeviceHeight || m_ImageCount != kFaceCount)
    {
        // Six square faces are what the device reads; anything else would be read past its end.
        LogError("GetGLWidth() != GetGLHeight() || m_ImageCount != 6", GetInstanceID());
        return;
    }
    if (!m_ImageData)
    {
        LogError("No Texture memory available to upload", GetInstanceID());
        return;
    }
    // The first or a forced upload creates the device texture; later ones replace its contents.
    const std::uint32_t mode = force || !m_TextureUploaded ? kUploadTextureCreate : kUploadTextureReplace;
    GetGfxDevice().UploadTextureCube(m_TexID, m_ImageData.get(), m_ImageDataSize,
                                     static_cast<std::size_t>(m_CompleteImageSize), m_DeviceWidth, m_TextureFormat,
                                     CountMipmaps(), mode, GetActiveTextureColorSpace());
    // Clamping overrides any stored wrap mode, and must be set before ApplySettings to take effect
    // with this upload.
    m_TextureSettings.m_WrapMode = GLTextureSettings::kWrapClamp;
    ApplySettings();
    m_TextureUploaded = true;
    if (!m_IsReadable)
    {
        ReleaseImageData();
        m_CompleteImageSize = 0;
    }
}

void Cubemap::RebuildMipMap()
{
    if (!m_ImageData || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        LogError("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    if (m_ImageCount != kFaceCount)
    {
        LogError("Cubemap must have 6 faces", GetInstanceID());
        return;
    }
    // Each face's chain is built separately, starting from that face's own top level.
    for (int face = 0; face < kFaceCount; ++face)
        CreateMipMap(GetRawImageData(face), static_cast<std::size_t>(m_CompleteImageSize), m_Width, m_Width, 1,
                     m_TextureFormat);
}
