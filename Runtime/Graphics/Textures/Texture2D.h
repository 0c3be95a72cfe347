// The ordinary image texture: one or more images of one format, each with an optional mip chain (largest level
// first), read from and written to serialized files, uploaded to the device on the main thread or queued for upload
// by the loading thread, with pixel access for scripts and a padded copy for devices that cannot take its size.
// Stored sizes, format and byte counts are checked against each other when read; a texture that fails is left empty.
// Main thread only, except OnLoadedThreaded.
#pragma once

#include "Graphics/Textures/ImageReference.h"
#include "Graphics/Textures/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

class Texture2D : public Texture
{
    DECLARE_OBJECT_CLASS(Texture2D, Texture)

public:
    // Creation flags.
    static constexpr int kMipmapMask = 1 << 0;
    static constexpr int kKeepOldData = 1 << 2;
    static constexpr int kOSDrawingCompatible = 1 << 3;
    static constexpr int kMaxSide = 10000;

    Texture2D(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int GetDimension() const override { return m_TextureDimension; }
    bool ExtractImage(ImageReference& image, int imageIndex = 0) const override;
    TextureID GetDeviceTextureID() const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    int GetDeviceWidth() const override { return m_DeviceWidth; }
    int GetDeviceHeight() const override { return m_DeviceHeight; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override;
    void ApplySettings() override;
    void UnloadFromDevice(bool force) override;
    void UploadToDevice() override;

    virtual void UploadTexture(bool force);
    // (Re)creates the storage; false, with the texture as it was, for sides over 10000, a bad format or a size that
    // does not fit 32 bits. With a native handle no pixels are kept: the device texture is that handle.
    virtual bool InitTexture(int width, int height, TextureFormat format, int flags = kMipmapMask, int imageCount = 1,
                             std::uintptr_t nativeHandle = 0);
    void UpdateImageData();
    void UpdateImageDataDontTouchMipmap();
    virtual void RebuildMipMap();

    // The script-level apply.
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    bool SetPixel(int image, int x, int y, const std::array<float, 4>& rgba);
    bool EncodeToPNG(std::vector<std::uint8_t>& output);
    // A view of one level of one image; false without data, for compressed formats or indices out of range.
    bool GetImageReference(ImageReference* image, int imageIndex, int mipLevel) const;
    // Copies the level that best matches `width` x `height` into `destination` by whole blocks.
    bool GetCompressedImage(std::uint8_t* destination, std::size_t destinationSize, int width, int height,
                            int imageIndex) const;

    // Uploads the textures that the loading thread has queued. Main thread.
    static void ProcessUploadQueue();
    static std::size_t GetUploadQueueLength();

    void OnLoadedThreaded() override;
    void OnLoaded(LoadMode mode) override;
    bool ReleaseDeviceResources() override;
    void ResetDefaults() override;
    std::size_t GetMemoryFootprint() const override { return sizeof(*this); }

    TextureFormat GetTextureFormat() const { return m_TextureFormat; }
    int GetImageCount() const { return m_ImageCount; }
    int GetCompleteImageSize() const { return m_CompleteImageSize; }
    std::uint8_t* GetRawImageData(int imageIndex = 0);
    const std::uint8_t* GetRawImageData(int imageIndex = 0) const;
    std::size_t GetRawImageDataSize() const { return m_ImageDataSize; }
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool IsUnreloadable() const { return m_IsUnreloadable; }
    void SetIsUnreloadable(bool unreloadable) { m_IsUnreloadable = unreloadable; }
    bool GetReadAllowed() const { return m_ReadAllowed; }
    bool IsUploaded() const { return m_TextureUploaded; }
    bool IsPaddedCopyUploaded() const { return m_PaddedCopyUploaded; }
    bool IsPowerOfTwo() const { return m_PowerOfTwo; }
    TextureID GetPaddedCopyID() const { return m_PaddedCopyID; }
    // Whether every texel's alpha is 1 in what the device shows: the last upload was of the texture's own pixels at
    // its own size, of a format without alpha or of RGBA32 or ARGB32 with every alpha 255, and nothing changed the
    // device texture since (its content version is the one that upload left).
    bool IsOpaqueOnDevice() const;
    int GetCreationFlags() const { return m_CreationFlags; }

protected:
    ~Texture2D() override;

    struct FreeImageData
    {
        void operator()(std::uint8_t* memory) const;
    };
    using ImageData = std::unique_ptr<std::uint8_t, FreeImageData>;
    static ImageData AllocateImageData(std::size_t size);

    // The mip levels that the stored data holds.
    int CountDataMipmaps() const;
    void DestroyTexture();
    void ReleaseImageData();
    // Logs and fails without data.
    bool CheckPixelAccess() const;
    void UpdatePowerOfTwo();
    void UploadImages(TextureID textureID, const std::uint8_t* data, std::size_t size, int width, int height,
                      TextureFormat format, bool create);
    // The level of `imageIndex` that best fits `image`, scaled or copied and padded into it.
    bool ExtractImageInternal(ImageReference& image, bool scale, int imageIndex) const;
    void RemoveFromUploadQueue();
    // Checks what was read against the bytes; logs and empties the texture when they disagree.
    bool ValidateStoredForm();

    ImageData m_ImageData;
    std::size_t m_ImageDataSize = 0;
    int m_Width = 0;
    int m_Height = 0;
    TextureFormat m_TextureFormat = kTexFormatARGB32;
    int m_CompleteImageSize = 0;
    TextureID m_PaddedCopyID = 0;
    // Set on the loading thread before the texture joins the upload queue; read by its destructor.
    bool m_ReadOnLoadingThread = false;
    int m_ImageCount = 0;
    int m_TextureDimension = Fenwright::kTexDim2D;
    int m_DeviceWidth = 0;
    int m_DeviceHeight = 0;
    int m_CreationFlags = 0;
    bool m_MipMap = false;
    bool m_PowerOfTwo = true;
    bool m_TextureUploaded = false;
    bool m_PaddedCopyUploaded = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    bool m_IsUnreloadable = false;
    // What the last upload of the texture's own pixels found, and the device texture's content version after it.
    bool m_UploadedOpaque = false;
    std::uint64_t m_UploadedOpaqueVersion = 0;
};

// One side as the device allocates it: raised to the format's block align, then to a power of two unless the device
// takes other sides (fully when mip-mapped).
int GetDeviceSize(int size, bool mipMapped, TextureFormat format);
