/*
 * Keeps a volume's texels, with an optional mip chain, in one aligned block in main memory and
 * mirrors them to the graphics device. InitTexture or a reading Transfer replaces that block and
 * drops the device copy, and UploadTexture makes the copy again from the block. The m_Uploaded
 * flag ties the two sides together: it decides whether an upload creates or replaces, and whether
 * there is anything to delete. Dropping the device copy leaves the block alone, so the volume can
 * be uploaded again later.
 */
#include "Graphics/Textures/Texture3D.h"

#include "Graphics/Device/GfxDevice.h"

#include "Core/Log/Log.h"
#include "Graphics/Textures/ImageReference.h"
#include "Objects/Transfer/Transfers.h"

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr std::size_t kAlignment = 32;

std::uint8_t* AllocateVolume(std::size_t size)
{
    // aligned_alloc is given a multiple of the alignment, and never zero: a size of 0 becomes 32
    // bytes, and 33 becomes 64.
    const std::size_t rounded = (std::max<std::size_t>(size, 1) + kAlignment - 1) / kAlignment * kAlignment;
    return static_cast<std::uint8_t*>(std::aligned_alloc(kAlignment, rounded));
}
} // namespace

void Texture3D::FreeImageData::operator()(std::uint8_t* memory) const
{
    // Must stay paired with the aligned_alloc in AllocateVolume; delete would be wrong for this
    // memory.
    std::free(memory);
}

Texture3D::Texture3D(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

Texture3D::~Texture3D()
{
    DeleteDeviceCopy();
}

Texture3D* Texture3D::Create()
{
    Object* object = ObjectClassDetail::Produce<Texture3D>(MemoryLabel::BaseObject, ObjectCreationMode::Default);
    if (object == nullptr)
        return nullptr;
    Object::RegisterNewInstance(object);
    auto* texture = static_cast<Texture3D*>(object);
    texture->ResetDefaults();
    return texture;
}

template <class TransferFunction>
void Texture3D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width", kMetaNotEditable);
    transfer.Transfer(m_Height, "m_Height", kMetaNotEditable);
    transfer.Transfer(m_Depth, "m_Depth", kMetaNotEditable);
    // The format travels as a 32-bit integer through a local, which is copied back to the member
    // only when reading.
    auto format = static_cast<std::uint32_t>(m_Format);
    transfer.Transfer(format, "m_Format", kMetaNotEditable);
    transfer.Transfer(m_MipMap, "m_MipMap", kMetaNotEditable);
    transfer.Align();
    auto dataSize = static_cast<std::uint32_t>(m_DataSize);
    transfer.Transfer(dataSize, "m_DataSize", kMetaNotEditable);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    // This count, not the m_DataSize field above, sizes the block when reading; the field's value
    // is not used then.
    std::size_t size = m_DataSize;
    transfer.TransferTypeless(size, "image data");
    if constexpr (TransferFunction::IsReading())
    {
        m_Format = static_cast<TextureFormat>(format);
        DeleteDeviceCopy();
        const int bytes = GetBytesFromTextureFormat(m_Format);
        m_ImageData.reset(AllocateVolume(size + static_cast<std::size_t>(bytes)));
        // If the allocation fails, the size drops to 0 so that it agrees with the null pointer.
        m_DataSize = m_ImageData ? size : 0;
        transfer.TransferTypelessData(m_DataSize, m_ImageData.get());
        SetTexelSize(1.0f / static_cast<float>(std::max(m_Width, 1)), 1.0f / static_cast<float>(std::max(m_Height, 1)));
    }
    else
    {
        transfer.TransferTypelessData(size, m_ImageData.get());
    }
    transfer.Align();
}

INSTANTIATE_OBJECT_TRANSFER(Texture3D);

int Texture3D::CountMipmaps() const
{
    return m_MipMap ? CalculateMipMapCount3D(m_Width, m_Height, m_Depth) : 1;
}

bool Texture3D::InitTexture(int width, int height, int depth, TextureFormat format, bool mipMapped)
{
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height) || !IsPowerOfTwo(depth))
    {
        LogError("Texture3D has non-power of two size", GetInstanceID());
        return false;
    }
    if (format > kTexFormatAlpha16 || !IsValidTextureFormat(format))
    {
        LogError("Invalid texture foramt for Texture3D", GetInstanceID());
        return false;
    }
    if (width > kMaxSide || height > kMaxSide || depth > kMaxSide)
    {
        LogError("Texture3D has out of range widht / height / depth", GetInstanceID());
        return false;
    }
    const int bytes = GetBytesFromTextureFormat(format);
    const int levels = mipMapped ? CalculateMipMapCount3D(width, height, depth) : 1;
    std::size_t size = 0;
    for (int level = 0; level < levels; ++level)
    {
        // Each side halves per level but stops at 1. For 4 x 2 x 1 at 4 bytes a texel and three
        // levels, that is 8 + 2 + 1 texels, or 44 bytes.
        size += static_cast<std::size_t>(bytes) * std::max(1, width >> level) * std::max(1, height >> level) *
                std::max(1, depth >> level);
    }
    // Allocated before any member changes, so a failure leaves the old texture intact. The block
    // has room for one texel more than m_DataSize counts.
    std::uint8_t* data = AllocateVolume(size + static_cast<std::size_t>(bytes));
    if (data == nullptr)
        return false;
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = format;
    m_MipMap = mipMapped;
    // Clears m_Uploaded, so the next upload takes the create mode and never replaces into a device
    // texture of the old size or format.
    DeleteDeviceCopy();
    m_ImageData.reset(data);
    m_DataSize = size;
    SetTexelSize(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    return true;
}

void Texture3D::UploadTexture(bool force)
{
    if (!IsGfxDevice() || !GetGraphicsCaps().has3DTexture || !m_ImageData)
        return;
    if (m_TexID == 0)
        m_TexID = GetGfxDevice().CreateTextureID();
    const std::uint32_t mode = force || !m_Uploaded ? kUploadTextureCreate : kUploadTextureReplace;
    GetGfxDevice().UploadTexture3D(m_TexID, m_ImageData.get(), m_DataSize, m_Width, m_Height, m_Depth, m_Format,
                                   CountMipmaps(), mode);
    ApplySettings();
    m_Uploaded = true;
}

void Texture3D::UpdateImageData(bool rebuildMipMaps)
{
    // The levels are rebuilt first because the upload sends the whole chain from main memory.
    if (rebuildMipMaps)
        RebuildMipMap();
    UploadTexture(false);
}

void Texture3D::RebuildMipMap()
{
    if (!m_ImageData || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_Format))
    {
        LogError("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    CreateMipMap(m_ImageData.get(), m_DataSize, m_Width, m_Height, m_Depth, m_Format);
}

bool Texture3D::ExtractImage(ImageReference& image, int) const
{
    if (!m_ImageData)
        return false;
    // Views only the first depth slice, which starts the block at the largest level; the image
    // index is ignored. The blit then scales it to the destination's size.
    const ImageReference slice(m_Width, m_Height, static_cast<int>(GetRowBytes(m_Width, m_Format)), m_Format,
                               m_ImageData.get());
    ImageReference::BlitImage(image, slice, kBlitScale);
    return true;
}

void Texture3D::DeleteDeviceCopy()
{
    if (m_Uploaded && IsGfxDevice())
        GetGfxDeviceForResources().DeleteTexture(m_TexID);
    // Cleared even without a device, which makes repeated calls harmless: the destructor deletes
    // nothing after ReleaseDeviceResources has run.
    m_Uploaded = false;
}

void Texture3D::UnloadFromDevice(bool)
{
    DeleteDeviceCopy();
}

bool Texture3D::ReleaseDeviceResources()
{
    DeleteDeviceCopy();
    return Super::ReleaseDeviceResources();
}

void Texture3D::ResetDefaults()
{
    Super::ResetDefaults();
    m_TextureSettings.Reset();
}

void Texture3D::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    // An object merely created from code, with no other mode bits, uploads here only if it already
    // has texels.
    if ((static_cast<std::uint32_t>(mode) & ~static_cast<std::uint32_t>(LoadMode::CreatedFromCode)) != 0 || m_ImageData)
        UploadTexture(false);
}
