/*
 * Holds a texture's pixels in memory and turns them into one or two device textures. Pixels arrive
 * through Transfer, which reads and checks a stored texture, or go into the buffer that
 * InitTexture makes. UploadTexture sends them directly when the device takes the size, and
 * otherwise as a scaled copy plus, when the sizes differ, a padded one. Textures read on the
 * loading thread wait in a mutex-guarded queue for the main thread. After its upload a texture
 * that is not readable drops its pixels, so a later reload has to go back to the file.
 */
#include "Graphics/Textures/Texture2D.h"

#include "Graphics/Device/GfxDevice.h"

#include "Assets/Files/PersistentManager.h"
#include "Core/Log/Log.h"
#include "Core/Threads/Thread.h"
#include "Graphics/Textures/ImageCodecs.h"
#include "Graphics/Textures/TextureDecompression.h"
#include "Objects/Transfer/Transfers.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

namespace
{
constexpr std::size_t kImageDataAlignment = 32;
constexpr std::size_t kUploadLockThreshold = 512 * 1024;
constexpr int kBlockSide = 4;

// Recursive because the main thread may take it while already holding it: a large batch keeps it
// for the whole walk, and both the reading of an entry and the removal of a texture destroyed
// during an upload lock it again.
std::recursive_mutex& GetUploadQueueMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

std::vector<Texture2D*>& GetUploadQueue()
{
    static std::vector<Texture2D*> queue;
    return queue;
}

// A copy of the queue that the main thread is uploading from. An upload may log, and the scripts' log callback may
// destroy any object, another queued texture too, so a texture that goes leaves every copy being walked (its entry
// becomes null). A callback may even integrate a load and walk the queue again: the walks form a stack, innermost
// first. Guarded, entries included, by the queue's mutex.
struct UploadWalk
{
    std::vector<Texture2D*> textures;
    UploadWalk* outer = nullptr;
};

UploadWalk*& GetInnermostUploadWalk()
{
    static UploadWalk* innermost = nullptr;
    return innermost;
}

int RoundUpToBlocks(int size)
{
    // Rounds up to a multiple of 4: 5 gives (5 + 3) / 4 * 4 = 8, and 8 stays 8.
    return (size + kBlockSide - 1) / kBlockSide * kBlockSide;
}

std::string NotReadableMessage(const char* name)
{
    return std::string("Texture '") + name +
           "' is not readable, the texture memory can not be accessed from scripts. You can make the texture "
           "readable in the Texture Import Settings.";
}

// Bytes of one image with or without its chain, or -1 when that does not fit 32 bits.
std::int64_t CalculateStoredImageSize(int width, int height, TextureFormat format, bool mipMapped)
{
    const std::int64_t size =
        mipMapped ? CalculateImageMipMapSize(width, height, format) : CalculateImageSize(width, height, format);
    return size > INT32_MAX ? -1 : size;
}
} // namespace

int GetDeviceSize(int size, bool mipMapped, TextureFormat format)
{
    // Aligns to the format's blocks first and only then to a power of two. With blocks of 4, a
    // side of 130 becomes 132, which is the answer if the device takes such sizes for this kind of
    // texture; if not, it grows to 256.
    const int align = GetTextureFormatBlockAlign(format);
    const int aligned = (size + align - 1) / align * align;
    if (IsNPOTTextureSupported(mipMapped))
        return aligned;
    return NextPowerOfTwo(aligned);
}

void Texture2D::FreeImageData::operator()(std::uint8_t* memory) const
{
    // Matches the std::aligned_alloc in AllocateImageData; delete must not be used on this memory.
    std::free(memory);
}

Texture2D::ImageData Texture2D::AllocateImageData(std::size_t size)
{
    // std::aligned_alloc wants a size that is a multiple of the alignment, so 100 bytes become
    // 128. A size of 0 counts as 1 and gives a block of 32, so a null buffer means a failed
    // allocation and not an empty texture.
    const std::size_t rounded =
        (std::max<std::size_t>(size, 1) + kImageDataAlignment - 1) / kImageDataAlignment * kImageDataAlignment;
    return ImageData(static_cast<std::uint8_t*>(std::aligned_alloc(kImageDataAlignment, rounded)));
}

Texture2D::Texture2D(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
    // Taken in advance, though the ID is filled only when the device needs sides that differ from
    // the texture's own.
    if (IsGfxDevice())
        m_PaddedCopyID = GetGfxDeviceForResources().CreateTextureID();
}

Texture2D::~Texture2D()
{
    // The main thread may be uploading from its copy of the queue (see ProcessUploadQueue).
    if (m_ReadOnLoadingThread)
        Thread::AssertMainThread("The destructor of a texture read on the loading thread");
    // The texture leaves the queue and every running walk first, so that no upload can reach it
    // while it goes. The device textures are deleted before the ID of the padded copy is freed;
    // the base destructor then frees m_TexID.
    RemoveFromUploadQueue();
    DestroyTexture();
    if (m_PaddedCopyID != 0 && IsGfxDevice())
        GetGfxDeviceForResources().FreeTextureID(m_PaddedCopyID);
}

template <class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width", kMetaNotEditable);
    transfer.Transfer(m_Height, "m_Height", kMetaNotEditable);
    transfer.Transfer(m_CompleteImageSize, "m_CompleteImageSize", kMetaNotEditable);
    transfer.Transfer(m_TextureFormat, "m_TextureFormat", kMetaHidden);
    transfer.Transfer(m_MipMap, "m_MipMap", kMetaNotEditable);
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", kMetaNotEditable);
    transfer.Align();
    transfer.Transfer(m_ImageCount, "m_ImageCount", kMetaNotEditable);
    transfer.Transfer(m_TextureDimension, "m_TextureDimension", kMetaHidden);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    // The stored name differs from the field's, so a rename of the field must leave the string
    // alone or stored textures lose the value.
    transfer.Transfer(m_UsageMode, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");

    // Negative numbers count as 0 here, because cast to an unsigned type they would ask for an
    // enormous buffer. The fields keep their values for ValidateStoredForm to judge.
    std::size_t size = static_cast<std::size_t>(std::max(m_CompleteImageSize, 0)) *
                       static_cast<std::size_t>(std::max(m_ImageCount, 0));
    // Never writes more than the buffer holds; a texture whose pixels were dropped after the
    // upload writes 0 bytes.
    if constexpr (TransferFunction::IsWriting())
        size = std::min(size, m_ImageData ? m_ImageDataSize : 0);
    transfer.TransferTypeless(size, "image data");
    if constexpr (TransferFunction::IsReading())
    {
        // Reading over a live texture drops its device textures and old pixels before the new ones
        // come in.
        DestroyTexture();
        ReleaseImageData();
        m_ImageData = AllocateImageData(size);
        // A failed allocation gives a size of 0, which ValidateStoredForm then refuses for any
        // texture that should have pixels.
        m_ImageDataSize = m_ImageData ? size : 0;
        transfer.TransferTypelessData(m_ImageDataSize, m_ImageData.get());
        if (ValidateStoredForm())
        {
            m_DeviceWidth = GetDeviceSize(m_Width, m_MipMap, m_TextureFormat);
            m_DeviceHeight = GetDeviceSize(m_Height, m_MipMap, m_TextureFormat);
            // The lower bound of 1 avoids a division by zero for a texture stored without pixels.
            SetTexelSize(1.0f / static_cast<float>(std::max(m_DeviceWidth, 1)),
                         1.0f / static_cast<float>(std::max(m_DeviceHeight, 1)));
            UpdatePowerOfTwo();
        }
    }
    else
    {
        transfer.TransferTypelessData(size, m_ImageData.get());
    }
    transfer.Align();
}

INSTANTIATE_OBJECT_TRANSFER(Texture2D);

// Checks in an order where each test can rely on those before it: sides and format are valid
// before an image size is worked out from them, and the image count is not negative by the time it
// is cast and multiplied. For example, a 4 by 4 ARGB32 cubemap without mip maps needs 64 bytes an
// image and 384 in all.
bool Texture2D::ValidateStoredForm()
{
    const char* fault = nullptr;
    // A cubemap needs exactly six images once it has pixels; -1 stands for no fixed number, so one
    // or more will do.
    const int expectedImages = GetClassID() == ClassID::Cubemap ? 6 : -1;
    if (m_Width < 0 || m_Height < 0 || m_Width > kMaxSide || m_Height > kMaxSide)
        fault = "its sides are out of range";
    else if (!IsValidTextureFormat(m_TextureFormat))
        fault = "its format is not valid";
    // A texture without pixels, as one made and never given a size is stored, holds no image or one: images of no
    // bytes cannot be counted against the data.
    else if (m_Width * m_Height == 0 && (m_ImageCount < 0 || m_ImageCount > std::max(expectedImages, 1)))
        fault = "its image count is wrong";
    else if (m_Width * m_Height != 0 && (m_ImageCount < 1 || (expectedImages > 0 && m_ImageCount != expectedImages)))
        fault = "its image count is wrong";
    else if (m_TextureDimension != Fenwright::kTexDim1D && m_TextureDimension != Fenwright::kTexDim2D &&
             m_TextureDimension != Fenwright::kTexDimCube)
        fault = "its dimension is not valid";
    else if (m_CompleteImageSize != CalculateStoredImageSize(m_Width, m_Height, m_TextureFormat, m_MipMap))
        fault = "its image size does not match its sides, format and mip maps";
    else if (m_ImageDataSize != static_cast<std::size_t>(m_CompleteImageSize) * static_cast<std::size_t>(m_ImageCount))
        fault = "its image data does not match its image size and count";
    if (fault == nullptr)
        return true;
    LogError(std::string("Texture '") + GetName() + "' is damaged and was not loaded: " + fault, GetInstanceID());
    // What is left is an empty texture whose fields agree with each other, so that later code
    // finds zero sides and not sizes that promise more than the buffer holds.
    ReleaseImageData();
    m_Width = 0;
    m_Height = 0;
    m_ImageCount = 0;
    m_CompleteImageSize = 0;
    m_MipMap = false;
    m_TextureFormat = kTexFormatARGB32;
    m_TextureDimension = Fenwright::kTexDim2D;
    m_DeviceWidth = 0;
    m_DeviceHeight = 0;
    return false;
}

TextureID Texture2D::GetDeviceTextureID() const
{
    // Once uploaded, the padded copy is the one handed out: it has the pixels unscaled and in the
    // texture's own format, while m_TexID holds the scaled copy.
    return m_PaddedCopyUploaded ? m_PaddedCopyID : m_TexID;
}

int Texture2D::CountMipmaps() const
{
    // Counts the levels on the device, which may be more than the stored pixels have: sides of 100
    // enlarged to 128 give 8 levels here and 7 in CountDataMipmaps.
    return m_MipMap ? CalculateMipMapCount3D(m_DeviceWidth, m_DeviceHeight, 1) : 1;
}

int Texture2D::CountDataMipmaps() const
{
    return m_MipMap ? CalculateMipMapCount3D(m_Width, m_Height, 1) : 1;
}

void Texture2D::ApplySettings()
{
    Texture::ApplySettings();
    // The padded copy is a device texture of its own, with its own sampling state, and it is the
    // one that gets shown.
    if (m_PaddedCopyUploaded)
        Texture::ApplySettings(m_PaddedCopyID);
}

std::uint8_t* Texture2D::GetRawImageData(int imageIndex)
{
    if (!m_ImageData || imageIndex < 0 || imageIndex >= m_ImageCount)
        return nullptr;
    // Images follow each other m_CompleteImageSize bytes apart: at 64 bytes an image, image 2
    // starts at byte 128.
    return m_ImageData.get() + static_cast<std::size_t>(imageIndex) * static_cast<std::size_t>(m_CompleteImageSize);
}

const std::uint8_t* Texture2D::GetRawImageData(int imageIndex) const
{
    return const_cast<Texture2D*>(this)->GetRawImageData(imageIndex);
}

void Texture2D::ReleaseImageData()
{
    m_ImageData.reset();
    m_ImageDataSize = 0;
}

void Texture2D::DestroyTexture()
{
    if (!IsGfxDevice())
        return;
    // Only the device's contents go. The IDs stay, and the cleared flags make the next upload
    // create the textures instead of replacing their contents.
    if (m_TextureUploaded)
        GetGfxDeviceForResources().DeleteTexture(m_TexID);
    if (m_PaddedCopyUploaded)
        GetGfxDeviceForResources().DeleteTexture(m_PaddedCopyID);
    m_TextureUploaded = false;
    m_PaddedCopyUploaded = false;
}

void Texture2D::UpdatePowerOfTwo()
{
    m_PowerOfTwo = ::IsPowerOfTwo(m_Width) && ::IsPowerOfTwo(m_Height);
    // A device of restricted support samples such sizes only with clamping. The setting itself is
    // overwritten, so the earlier wrap mode is not remembered.
    if (!m_PowerOfTwo && !m_MipMap && GetGraphicsCaps().npot == kNPOTRestricted)
        m_TextureSettings.m_WrapMode = GLTextureSettings::kWrapClamp;
}

// Every refusal comes before the first change to the object, and the new buffer is allocated
// before the old one goes, so a false result leaves the texture as it was.
bool Texture2D::InitTexture(int width, int height, TextureFormat format, int flags, int imageCount,
                            std::uintptr_t nativeHandle)
{
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
    {
        LogError("Texture has out of range widht / height", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        LogError("TextureFormat is invalid!", GetInstanceID());
        return false;
    }
    if (imageCount < 1)
        return false;
    const bool mipMapped = (flags & kMipmapMask) != 0;
    const std::int64_t imageSize = CalculateStoredImageSize(width, height, format, mipMapped);
    // Uncompressed formats get room for one more pixel after the last image. It counts towards the
    // 32-bit limit and the allocation but not towards m_ImageDataSize: a 4 by 4 ARGB32 texture
    // asks for 68 bytes and records 64.
    const std::int64_t extra = IsCompressedTextureFormat(format) ? 0 : GetBytesFromTextureFormat(format);
    if (imageSize < 0 || imageSize * imageCount + extra > INT32_MAX)
        return false;

    const std::size_t dataSize = static_cast<std::size_t>(imageSize * imageCount);
    ImageData data;
    // A native texture has its pixels on the device already. It is registered under m_TexID, and
    // this object keeps no copy in memory.
    if (nativeHandle != 0)
    {
        if (IsGfxDevice())
        {
            GfxDevice& device = GetGfxDevice();
            device.RegisterNativeTexture(m_TexID, device.ResolveExternalTextureHandle(nativeHandle));
        }
    }
    else
    {
        data = AllocateImageData(dataSize + static_cast<std::size_t>(extra));
        if (!data)
            return false;
    }
    // The flag spares the device textures only; the old pixels in memory are replaced by the move
    // below in either case.
    if ((flags & kKeepOldData) == 0)
    {
        ReleaseImageData();
        DestroyTexture();
    }
    m_TextureDimension = Fenwright::kTexDim2D;
    m_TextureFormat = format;
    m_CompleteImageSize = static_cast<int>(imageSize);
    m_ImageData = std::move(data);
    m_ImageDataSize = m_ImageData ? dataSize : 0;
    m_Width = width;
    m_Height = height;
    m_MipMap = mipMapped;
    // Kept because each later upload looks in it for the drawing flag.
    m_CreationFlags = flags;
    m_ImageCount = imageCount;
    UpdatePowerOfTwo();
    m_DeviceWidth = GetDeviceSize(width, mipMapped, format);
    m_DeviceHeight = GetDeviceSize(height, mipMapped, format);
    SetTexelSize(1.0f / static_cast<float>(m_DeviceWidth), 1.0f / static_cast<float>(m_DeviceHeight));
    return true;
}

void Texture2D::UploadImages(TextureID textureID, const std::uint8_t* data, std::size_t size, int width, int height,
                             TextureFormat format, bool create)
{
    const int mipCount = CountMipmaps();
    // Keeps at least the smallest level, however high the global limit: with 3 levels and a limit
    // of 5 the base level is 2, and without mip maps it is 0.
    const int baseLevel = std::max(0, std::min(GetMasterTextureLimit(), mipCount - 1));
    std::uint32_t mode = create ? kUploadTextureCreate : kUploadTextureReplace;
    if ((m_CreationFlags & kOSDrawingCompatible) != 0)
        mode += kUploadTextureOSDrawingCompatible;
    GetGfxDevice().UploadTexture2D(textureID, GetDimension(), data, size, width, height, format, mipCount, mode,
                                   baseLevel, m_UsageMode, GetActiveTextureColorSpace());
    // The qualified name reaches the base overload that takes an ID, so that just the texture
    // filled above is set and not its companion.
    Texture::ApplySettings(textureID);
}

namespace
{
// Formats without alpha are opaque at once. In the two 32-bit formats alpha is every fourth byte,
// last in RGBA32 and first in ARGB32, hence the start at 3 or 0, and the scan runs over all images
// and levels. Any other format answers false, which here means not known to be opaque.
bool HasOnlyOpaqueTexels(const std::uint8_t* data, std::size_t size, TextureFormat format)
{
    if (format == kTexFormatRGB24 || format == kTexFormatRGB565)
        return true;
    if (format != kTexFormatRGBA32 && format != kTexFormatARGB32)
        return false;
    for (std::size_t at = format == kTexFormatRGBA32 ? 3 : 0; at < size; at += 4)
    {
        if (data[at] != 255)
            return false;
    }
    return true;
}
} // namespace

bool Texture2D::IsOpaqueOnDevice() const
{
    // The scan's result holds only while the device reports the content version noted at that
    // upload. With a padded copy the answer is false, because another texture than the scanned one
    // is shown.
    return m_UploadedOpaque && m_TextureUploaded && !m_PaddedCopyUploaded && IsGfxDevice() &&
           GetGfxDevice().GetTextureContentVersion(m_TexID) == m_UploadedOpaqueVersion;
}

void Texture2D::UploadTexture(bool force)
{
    if (!m_ImageData)
    {
        LogError("No Texture memory available to upload", GetInstanceID());
        return;
    }
    // Ends without a message, and before the release at the bottom, so the pixels are still there
    // for an upload once a device exists.
    if (m_Width == 0 || m_Height == 0 || !IsGfxDevice())
        return;
    // A texture made before the device took no IDs.
    if (m_TexID == 0)
        m_TexID = GetGfxDevice().CreateTextureID();
    if (m_PaddedCopyID == 0)
        m_PaddedCopyID = GetGfxDevice().CreateTextureID();
    // The field stays changed after the upload, so the texture is also written as two-dimensional
    // from then on.
    if (m_TextureDimension == Fenwright::kTexDim1D)
        m_TextureDimension = Fenwright::kTexDim2D;

    const int align = GetTextureFormatBlockAlign(m_TextureFormat);
    const bool aligned = m_Width % align == 0 && m_Height % align == 0;
    const bool deviceTakesSize = m_PowerOfTwo || IsNPOTTextureSupported(m_MipMap);
    // The direct path needs sides that are whole blocks, a size the device takes and device sides
    // equal to the real ones. A 130 by 128 texture in blocks of 4 fails at once, since 130 % 4 is
    // 2.
    if (aligned && deviceTakesSize && m_DeviceWidth == m_Width && m_DeviceHeight == m_Height)
    {
        SetTexelSize(1.0f / static_cast<float>(m_Width), 1.0f / static_cast<float>(m_Height));
        UploadImages(m_TexID, m_ImageData.get(), m_ImageDataSize, m_Width, m_Height, m_TextureFormat,
                     force || !m_TextureUploaded);
        m_TextureUploaded = true;
        // The scan needs the pixels, so it must come before their release below. The version is
        // read after the upload, so that it belongs to these contents.
        m_UploadedOpaque = HasOnlyOpaqueTexels(m_ImageData.get(), m_ImageDataSize, m_TextureFormat);
        m_UploadedOpaqueVersion = GetGfxDevice().GetTextureContentVersion(m_TexID);
    }
    else
    {
        // A scaled copy (decompressed for block formats) and a padded copy in the texture's own format, both at
        // device size with all images and levels.
        const bool compressed = IsCompressedTextureFormat(m_TextureFormat);
        const TextureFormat scaledFormat = compressed ? kTexFormatRGBA32 : m_TextureFormat;
        const int levels = CountMipmaps();
        const auto chainSize = [&](TextureFormat format) {
            // The offset of the level after the last one is the size of the whole chain.
            return static_cast<std::size_t>(CalculateMipMapOffset(m_DeviceWidth, m_DeviceHeight, format, levels));
        };
        const std::size_t scaledImageSize = chainSize(scaledFormat);
        const std::size_t paddedImageSize = chainSize(m_TextureFormat);
        // Both buffers start zeroed. The 16 spare bytes at the end are left out of the sizes given
        // to UploadImages.
        std::vector<std::uint8_t> scaled(scaledImageSize * m_ImageCount + 16, 0);
        std::vector<std::uint8_t> padded(paddedImageSize * m_ImageCount + 16, 0);
        for (int imageIndex = 0; imageIndex < m_ImageCount; ++imageIndex)
        {
            for (int level = 0; level < levels; ++level)
            {
                // The bound of 1 matters for narrow textures: 256 by 4 is 8 by 1 at level 5, where
                // the shift alone would give a height of 0.
                const int width = std::max(1, m_DeviceWidth >> level);
                const int height = std::max(1, m_DeviceHeight >> level);
                std::uint8_t* scaledLevel = scaled.data() + imageIndex * scaledImageSize +
                                            CalculateMipMapOffset(m_DeviceWidth, m_DeviceHeight, scaledFormat, level);
                ImageReference scaledImage(width, height, static_cast<int>(GetRowBytes(width, scaledFormat)),
                                           scaledFormat, scaledLevel);
                // Stretches the image over the whole level, whereas the padded copy below keeps
                // the pixels at their own size and fills the rest. A failure is logged and the
                // loop goes on, so the other levels still get their pixels.
                if (!ExtractImageInternal(scaledImage, true, imageIndex))
                    LogError("The texture's pixels could not be decoded; its scaled copy is left black",
                             GetInstanceID());
                std::uint8_t* paddedLevel =
                    padded.data() + imageIndex * paddedImageSize +
                    CalculateMipMapOffset(m_DeviceWidth, m_DeviceHeight, m_TextureFormat, level);
                // Blocks are copied as they are, since writing through an image reference would
                // need pixels that can be addressed one by one.
                if (compressed)
                {
                    GetCompressedImage(paddedLevel,
                                       static_cast<std::size_t>(CalculateImageSize(width, height, m_TextureFormat)),
                                       width, height, imageIndex);
                }
                else
                {
                    ImageReference paddedImage(width, height, static_cast<int>(GetRowBytes(width, m_TextureFormat)),
                                               m_TextureFormat, paddedLevel);
                    ExtractImageInternal(paddedImage, false, imageIndex);
                }
            }
        }
        // The ID that is always present gets the scaled copy, in RGBA32 when the texture is
        // compressed.
        UploadImages(m_TexID, scaled.data(), scaledImageSize * m_ImageCount, m_DeviceWidth, m_DeviceHeight,
                     scaledFormat, force || !m_TextureUploaded);
        m_TextureUploaded = true;
        m_UploadedOpaque = false;
        const bool sizeDiffers = m_DeviceWidth != m_Width || m_DeviceHeight != m_Height;
        // With equal sides the scaled copy is already at full size, so no second device texture is
        // made and GetDeviceTextureID stays with m_TexID.
        if (sizeDiffers)
        {
            UploadImages(m_PaddedCopyID, padded.data(), paddedImageSize * m_ImageCount, m_DeviceWidth, m_DeviceHeight,
                         m_TextureFormat, force || !m_PaddedCopyUploaded);
            m_PaddedCopyUploaded = true;
        }
    }
    // The device has the pixels now, so the memory is given back. After this, pixel access is
    // refused with a message, and UploadToDevice has to read the file again.
    if (!m_IsReadable)
    {
        ReleaseImageData();
        m_CompleteImageSize = 0;
    }
}

void Texture2D::UnloadFromDevice(bool force)
{
    // UploadToDevice would not bring such a texture back, so its device contents go only when
    // forced, as ReleaseDeviceResources does.
    if (m_IsUnreloadable && !force)
        return;
    DestroyTexture();
}

void Texture2D::UploadToDevice()
{
    if (m_IsUnreloadable)
        return;
    // A readable texture without pixels comes this way too and gets the message from UploadTexture
    // instead of a read from the file.
    if (m_ImageData || m_IsReadable)
    {
        UploadTexture(true);
        return;
    }
    // The pixels live only in the file: read it again, keeping the settings that may have changed since.
    const GLTextureSettings settings = m_TextureSettings;
    if (IsPersistent())
        GetPersistentManager().ReloadFromDisk(*this);
    // Must come before the upload, which sends the settings to the device; the read has just
    // overwritten them with the stored ones.
    m_TextureSettings = settings;
    if (m_ImageData)
        UploadTexture(true);
    // Needed outside the condition as well, so that the settings are applied even when the read
    // gave no pixels.
    ApplySettings();
}

void Texture2D::UpdateImageData()
{
    // The levels are rebuilt first so that the upload carries the new ones.
    RebuildMipMap();
    UploadTexture(false);
}

void Texture2D::UpdateImageDataDontTouchMipmap()
{
    UploadTexture(false);
}

void Texture2D::RebuildMipMap()
{
    if (!m_ImageData || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        LogError("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    // Each image has its own chain, which is rebuilt in place inside that image's part of the
    // buffer.
    for (int imageIndex = 0; imageIndex < m_ImageCount; ++imageIndex)
        CreateMipMap(GetRawImageData(imageIndex), static_cast<std::size_t>(m_CompleteImageSize), m_Width, m_Height, 1,
                     m_TextureFormat);
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    if (makeNoLongerReadable)
    {
        // Clearing the flag before the upload makes UploadTexture drop the pixels at its end. From
        // then on the device may hold the only copy of what code has drawn, hence the mark that
        // keeps an unforced unload and a reload away from it.
        m_IsReadable = false;
        m_IsUnreloadable = true;
    }
    // A compressed texture goes straight to the upload, because RebuildMipMap would refuse it with
    // an error.
    if (!IsCompressedTextureFormat(m_TextureFormat) && updateMipmaps)
        UpdateImageData();
    else
        UpdateImageDataDontTouchMipmap();
}

bool Texture2D::CheckPixelAccess() const
{
    if (m_ImageData)
        return true;
    if (m_IsReadable)
        LogError(std::string("Texture '") + GetName() + "' has no data", GetInstanceID());
    else
        LogError(NotReadableMessage(GetName()), GetInstanceID());
    return false;
}

// Gives a view into the texture's own buffer, not a copy. Writing through it changes the texture
// even though the method is const, as SetPixel does, and the view must not be used after the
// buffer is released or replaced.
bool Texture2D::GetImageReference(ImageReference* image, int imageIndex, int mipLevel) const
{
    if (!m_ImageData || IsCompressedTextureFormat(m_TextureFormat) || imageIndex < 0 || imageIndex >= m_ImageCount ||
        mipLevel < 0 || mipLevel >= CountDataMipmaps() || m_Width <= 0 || m_Height <= 0)
        return false;
    const int width = std::max(1, m_Width >> mipLevel);
    const int height = std::max(1, m_Height >> mipLevel);
    // The level must lie inside the buffer, whatever the stored sizes said.
    const std::size_t end =
        static_cast<std::size_t>(imageIndex) * static_cast<std::size_t>(m_CompleteImageSize) +
        static_cast<std::size_t>(CalculateMipMapOffset(m_Width, m_Height, m_TextureFormat, mipLevel)) +
        static_cast<std::size_t>(CalculateImageSize(width, height, m_TextureFormat));
    // For level 1 of an 8 by 8 ARGB32 texture the level starts at 256 and takes 64 bytes, so the
    // end is 320, within the 340 bytes of the full chain.
    if (end > m_ImageDataSize)
        return false;
    std::uint8_t* level = const_cast<std::uint8_t*>(GetRawImageData(imageIndex)) +
                          CalculateMipMapOffset(m_Width, m_Height, m_TextureFormat, mipLevel);
    image->Init(width, height, static_cast<int>(GetRowBytes(width, m_TextureFormat)), m_TextureFormat, level);
    return image->IsAddressable();
}

bool Texture2D::SetPixel(int imageIndex, int x, int y, const std::array<float, 4>& rgba)
{
    if (!CheckPixelAccess())
        return false;
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        LogError("SetPixel called on an undefined image (valid values are 0 - " + std::to_string(m_ImageCount - 1),
                 GetInstanceID());
        return false;
    }
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        LogError("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8", GetInstanceID());
        return false;
    }
    ImageReference image;
    if (!GetImageReference(&image, imageIndex, 0))
    {
        LogError("Unable to retrieve image reference", GetInstanceID());
        return false;
    }
    // Changes only the first level, and only in memory. The smaller levels and the device follow
    // when Apply is called with updateMipmaps.
    ImageSetPixel(image, x, y, m_TextureSettings.m_WrapMode == GLTextureSettings::kWrapClamp, rgba);
    return true;
}

bool Texture2D::EncodeToPNG(std::vector<std::uint8_t>& output)
{
    if (!CheckPixelAccess())
        return false;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        LogError("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8", GetInstanceID());
        return false;
    }
    ImageReference image;
    // Encodes the first image at full size; further images and smaller levels are not part of the
    // result.
    if (!GetImageReference(&image, 0, 0))
    {
        LogError("Unable to retrieve image reference", GetInstanceID());
        return false;
    }
    if (!EncodeImageToPNG(image, output))
    {
        LogError("Failed to encode to PNG", GetInstanceID());
        return false;
    }
    return true;
}

bool Texture2D::ExtractImage(ImageReference& image, int imageIndex) const
{
    return ExtractImageInternal(image, true, imageIndex);
}

bool Texture2D::ExtractImageInternal(ImageReference& image, bool scale, int imageIndex) const
{
    if (!m_ImageData || imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        LogError("Texture is not accessible.", GetInstanceID());
        return false;
    }
    if (m_Width <= 0 || m_Height <= 0)
        return false;
    // Reads from the stored level closest to the wanted size, so that little scaling is left to
    // do. The cap matters because the device's chain can be longer than the one in memory.
    const int level =
        std::min(GetBestMatchingMipLevel(m_Width, m_Height, image.width, image.height), CountDataMipmaps() - 1);
    const int width = std::max(1, m_Width >> level);
    const int height = std::max(1, m_Height >> level);
    if (!IsCompressedTextureFormat(m_TextureFormat))
    {
        ImageReference source;
        if (!GetImageReference(&source, imageIndex, level))
            return false;
        ImageReference::BlitImage(image, source, scale ? kBlitScale : kBlitCopy);
        // A plain copy covers only the level's own width and height, so the rest of a larger
        // target is filled from there.
        if (!scale)
            PadImageBorder(image, width, height);
        return true;
    }
    // Decoding yields whole blocks, so the buffer is rounded up: a 6 by 3 level decodes into 8 by
    // 4 texels, 128 bytes, and only its 6 by 3 part is passed on, so the filler texels never show.
    const int blockWidth = RoundUpToBlocks(width);
    const int blockHeight = RoundUpToBlocks(height);
    std::vector<std::uint8_t> decoded(static_cast<std::size_t>(blockWidth) * blockHeight * 4, 0);
    const std::size_t levelOffset =
        static_cast<std::size_t>(CalculateMipMapOffset(m_Width, m_Height, m_TextureFormat, level));
    const std::size_t levelSize = static_cast<std::size_t>(CalculateImageSize(width, height, m_TextureFormat));
    const std::size_t imageStart = static_cast<std::size_t>(imageIndex) * m_CompleteImageSize;
    // The bytes from the level's start to the end of the buffer. The comparison comes first
    // because the subtraction is unsigned and would wrap for a level that starts beyond the end.
    const std::size_t available =
        imageStart + levelOffset < m_ImageDataSize ? m_ImageDataSize - imageStart - levelOffset : 0;
    if (!DecompressTextureImage(m_TextureFormat, width, height, m_ImageData.get() + imageStart + levelOffset,
                                std::min(levelSize, available), blockWidth, blockHeight, decoded.data()))
        return false;
    const ImageReference whole(blockWidth, blockHeight, blockWidth * 4, kTexFormatRGBA32, decoded.data());
    ImageReference::BlitImage(image, whole.GetSubImage(0, 0, width, height), scale ? kBlitScale : kBlitCopy);
    if (!scale)
        PadImageBorder(image, width, height);
    return true;
}

bool Texture2D::GetCompressedImage(std::uint8_t* destination, std::size_t destinationSize, int width, int height,
                                   int imageIndex) const
{
    if (!m_ImageData || imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        LogError("Texture data can not be accessed", GetInstanceID());
        return false;
    }
    if (m_Width <= 0 || m_Height <= 0)
        return false;
    // Chooses the level just as ExtractImageInternal does, so the scaled and the padded copy of
    // one device level come from the same stored level.
    const int level = std::min(GetBestMatchingMipLevel(m_Width, m_Height, width, height), CountDataMipmaps() - 1);
    const int levelWidth = std::max(1, m_Width >> level);
    const int levelHeight = std::max(1, m_Height >> level);
    const std::size_t offset =
        static_cast<std::size_t>(imageIndex) * m_CompleteImageSize +
        static_cast<std::size_t>(CalculateMipMapOffset(m_Width, m_Height, m_TextureFormat, level));
    const std::size_t levelSize =
        static_cast<std::size_t>(CalculateImageSize(levelWidth, levelHeight, m_TextureFormat));
    // Limits the source to what the buffer really holds, and to 0 when the level starts beyond its
    // end.
    const std::size_t available = offset < m_ImageDataSize ? std::min(levelSize, m_ImageDataSize - offset) : 0;
    CopyCompressedBlocks(m_TextureFormat, m_ImageData.get() + offset, available, levelWidth, levelHeight, destination,
                         destinationSize, width, height, true);
    return true;
}

void Texture2D::OnLoadedThreaded()
{
    Super::OnLoadedThreaded();
    // Set before the texture enters the queue, where the main thread can find it. From then on the
    // destructor insists on the main thread.
    m_ReadOnLoadingThread = true;
    {
        // The inner scope lets go of the mutex before the sleep below, which would otherwise hold
        // up the main thread.
        const std::lock_guard lock(GetUploadQueueMutex());
        GetUploadQueue().push_back(this);
    }
    // Gives the processor back after every texture: while a level of many large textures loads, the main thread,
    // which draws the frames meanwhile and uploads these textures, keeps its pace on a device of few cores.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void Texture2D::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    // A texture made from code, or loaded in the default mode, may have no pixels yet, and that is
    // no error. In other modes the call goes on to UploadTexture, which logs the lack of them.
    const bool noData = !m_ImageData;
    if ((mode == LoadMode::Default || mode == LoadMode::CreatedFromCode) && noData)
        return;
    // The queue may have uploaded it already. If it is not readable its pixels are gone by now,
    // and a second upload would only log an error.
    if (HasAnyFlag(mode, LoadMode::FromLoadingThread) && m_TextureUploaded)
        return;
    UploadTexture(false);
}

// The queue holds textures that the loading thread has read and handed over; only the main thread integrates or
// destroys them. The uploads run from a copy, so that small ones need not keep the loading thread waiting on the
// mutex, and each entry is read again under the mutex before its upload, since what an upload logs may destroy a
// texture further on (see UploadWalk).
void Texture2D::ProcessUploadQueue()
{
    Thread::AssertMainThread("Texture2D::ProcessUploadQueue");
    std::unique_lock lock(GetUploadQueueMutex());
    UploadWalk walk;
    // Swapping empties the shared queue in one step, so textures queued from here on wait for the
    // next call.
    walk.textures.swap(GetUploadQueue());
    std::size_t total = 0;
    for (const Texture2D* texture : walk.textures)
        total += static_cast<std::size_t>(std::max(texture->m_CompleteImageSize, 0));
    // Linked while the mutex is still held, so that there is no moment when a destroyed texture
    // could miss this copy.
    walk.outer = std::exchange(GetInnermostUploadWalk(), &walk);
    // A batch of up to 512 KiB, counting one image for each texture, runs unlocked and takes the
    // mutex for each entry. A larger one keeps it to the end, and the loading thread cannot add to
    // the queue until then.
    if (total <= kUploadLockThreshold)
        lock.unlock();
    for (std::size_t index = 0; index < walk.textures.size(); ++index)
    {
        Texture2D* texture = nullptr;
        {
            const std::lock_guard entry(GetUploadQueueMutex());
            texture = walk.textures[index];
        }
        // A null entry was destroyed during this walk. One without pixels was refused as damaged,
        // or was uploaded by another way and has dropped them, and uploading it would log an
        // error.
        if (texture != nullptr && texture->m_ImageData)
            texture->UploadTexture(false);
    }
    // Takes the walk off the stack before its memory goes with this function. Inner walks have
    // ended by now, so this one is the innermost again.
    const std::lock_guard unlink(GetUploadQueueMutex());
    GetInnermostUploadWalk() = walk.outer;
}

std::size_t Texture2D::GetUploadQueueLength()
{
    // Textures that a running walk has already taken are not counted.
    const std::lock_guard lock(GetUploadQueueMutex());
    return GetUploadQueue().size();
}

void Texture2D::RemoveFromUploadQueue()
{
    const std::lock_guard lock(GetUploadQueueMutex());
    // The shared queue may shrink, but entries in a walk's copy are only set to null, so that the
    // index of the loop running over it stays right.
    std::erase(GetUploadQueue(), this);
    for (UploadWalk* walk = GetInnermostUploadWalk(); walk != nullptr; walk = walk->outer)
        std::replace(walk->textures.begin(), walk->textures.end(), this, static_cast<Texture2D*>(nullptr));
}

bool Texture2D::ReleaseDeviceResources()
{
    // Follows the destructor's order: out of the queue, then the device contents, then the IDs.
    // The unload is forced so that a texture marked unreloadable goes as well.
    RemoveFromUploadQueue();
    UnloadFromDevice(true);
    if (m_PaddedCopyID != 0 && IsGfxDevice())
        GetGfxDeviceForResources().FreeTextureID(m_PaddedCopyID);
    // Zero keeps the destructor from freeing this ID again; the base class guards its own ID with
    // a flag.
    m_PaddedCopyID = 0;
    return Super::ReleaseDeviceResources();
}

void Texture2D::ResetDefaults()
{
    Super::ResetDefaults();
    // The base class resets the usage mode and colour space but leaves the sampling settings, so
    // they are reset here.
    m_TextureSettings.Reset();
}
