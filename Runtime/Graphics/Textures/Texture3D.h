// A volume texture, made by engine code (the built-in default and dither volumes) and never read from files, so it
// is not registered with the class registry: Create makes one. Its device size is its data size. Main thread only.
#pragma once

#include "Graphics/Textures/Texture.h"
#include "Graphics/Textures/TextureFormat.h"

#include <memory>

class Texture3D final : public Texture
{
    DECLARE_OBJECT_CLASS(Texture3D, Texture)

public:
    static constexpr int kMaxSide = 1024;

    Texture3D(MemoryLabel label, ObjectCreationMode mode);
    // A new texture with a run-time instance ID and its defaults.
    static Texture3D* Create();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int GetDimension() const override { return Fenwright::kTexDim3D; }
    bool ExtractImage(ImageReference& image, int imageIndex = 0) const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    int GetDepth() const { return m_Depth; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override;
    void UnloadFromDevice(bool force) override;
    void UploadToDevice() override { UploadTexture(true); }

    // Sides must be powers of two up to 1024 and the format uncompressed (codes 1 to 9).
    bool InitTexture(int width, int height, int depth, TextureFormat format, bool mipMapped);
    void UploadTexture(bool force);
    void UpdateImageData(bool rebuildMipMaps);
    void RebuildMipMap();

    bool ReleaseDeviceResources() override;
    void ResetDefaults() override;
    void OnLoaded(LoadMode mode) override;

    TextureFormat GetTextureFormat() const { return m_Format; }
    std::uint8_t* GetImageData() { return m_ImageData.get(); }
    std::size_t GetDataSize() const { return m_DataSize; }
    bool IsUploaded() const { return m_Uploaded; }

protected:
    ~Texture3D() override;

private:
    struct FreeImageData
    {
        void operator()(std::uint8_t* memory) const;
    };

    void DeleteDeviceCopy();

    int m_Width = 0;
    int m_Height = 0;
    int m_Depth = 0;
    TextureFormat m_Format = 5;
    std::unique_ptr<std::uint8_t, FreeImageData> m_ImageData;
    std::size_t m_DataSize = 0;
    bool m_MipMap = false;
    bool m_Uploaded = false;
};
