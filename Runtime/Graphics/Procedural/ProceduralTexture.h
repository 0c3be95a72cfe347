// A 2D texture whose pixels the generator makes for one output of a procedural material. It knows which output of
// which material it shows and the layout that output is made in, and may carry baked pixels, which stand in for
// generation when the material is baked or textures are reloaded. Generated pixels go straight to the device; only a
// material that asks for it keeps a copy of the first level. Until the first result it shows one opaque blue pixel.
// Stored baked pixels are believed only when their layout, format and byte count agree. Main thread, except
// OnLoadedThreaded, which touches only the device format and the usage mode.
#pragma once

#include "Graphics/Procedural/SubstanceInput.h"
#include "Graphics/Textures/Texture.h"

#include <cstdint>
#include <vector>

class ProceduralMaterial;

class ProceduralTexture : public Texture
{
    DECLARE_OBJECT_CLASS(ProceduralTexture, Texture)

public:
    // State flags.
    static constexpr std::uint32_t kStateAltered = 0x1;
    static constexpr std::uint32_t kStateOnDevice = 0x2;
    static constexpr std::uint32_t kStateRebindProperties = 0x4;
    // Upload states.
    static constexpr int kUploadNothing = 0;
    static constexpr int kUploadPlaceholder = 1;
    static constexpr int kUploadBaked = 3;
    static constexpr int kUploadGenerated = 4;
    // `Type` of an output that takes its alpha from its own first channel.
    static constexpr int kTypeOwnAlpha = 5;

    ProceduralTexture(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnLoaded(LoadMode mode) override;
    void OnLoadedThreaded() override;
    bool SkipsDependencyScan() const override { return false; }

    int GetDimension() const override { return Fenwright::kTexDim2D; }
    bool ExtractImage(ImageReference&, int = 0) const override { return false; }
    int GetDataWidth() const override { return m_UploadedWidth; }
    int GetDataHeight() const override { return m_UploadedHeight; }
    bool HasMipMap() const override { return m_UploadedMipCount != 1; }
    int CountMipmaps() const override { return m_UploadedMipCount; }
    void UnloadFromDevice(bool force) override;
    void UploadToDevice() override;

    static ProceduralTexture* CloneForMaterial(ProceduralTexture& source, ProceduralMaterial& material);
    void UploadGeneratedTexture(SubstanceTextureOutput& output);
    void UploadPlaceholder();
    void UploadBakedData();
    void DeleteDeviceTexture();
    void RebindMaterialProperties();
    void InvalidateUploadedParameters();
    void AttachMaterial(ProceduralMaterial& material);
    // Forgets the owning material when it is this one, which is being destroyed.
    void DetachMaterial(const ProceduralMaterial& material);
    void SetLinkedOutputID(std::uint32_t identifier);

    ProceduralMaterial* GetOwningMaterial() const { return m_OwningMaterial; }
    PPtr<ProceduralMaterial> GetMaterialReference() const { return m_SubstanceMaterial; }
    void SetSubstanceMaterialReference(const ProceduralMaterial& material);
    std::uint64_t GetSubstanceTextureUID() const { return m_SubstanceTextureUID; }
    void SetSubstanceTextureUID(std::uint64_t uid) { m_SubstanceTextureUID = uid; }
    std::uint32_t GetLinkedOutputID() const { return static_cast<std::uint32_t>(m_SubstanceTextureUID); }
    std::uint32_t GetPackageOutputID() const { return static_cast<std::uint32_t>(m_SubstanceTextureUID >> 32); }
    std::uint32_t GetPreShuffleID() const { return m_PreShuffleID; }
    void SetPreShuffleID(std::uint32_t identifier) { m_PreShuffleID = identifier; }
    int GetType() const { return m_Type; }
    void SetType(int type) { m_Type = type; }
    int GetAlphaSource() const { return m_AlphaSource; }
    void SetAlphaSource(int type) { m_AlphaSource = type; }
    int GetFormat() const { return m_Format; }
    // 0 or 1; anything else is 0.
    void SetFormat(int format);
    int GetDeviceFormat() const { return m_DeviceFormat; }
    std::uint32_t GetStateFlags() const { return m_StateFlags; }
    void SetStateFlags(std::uint32_t flags) { m_StateFlags = flags; }
    int GetUploadState() const { return m_UploadState; }
    int GetUploadedFormat() const { return m_UploadedFormat; }
    const std::vector<std::uint8_t>& GetBakedData() const { return m_BakedData; }
    const TextureParameters& GetBakedParameters() const { return m_BakedParameters; }
    void SetBakedData(std::vector<std::uint8_t> data, const TextureParameters& parameters);
    TextureID GetSourceDeviceTextureID() const { return m_SourceDeviceTextureID; }

protected:
    ~ProceduralTexture() override;

private:
    void DeriveDeviceFormat();
    // How many complete levels the baked pixels hold; 0 when their layout is not one the device can take.
    int CountBakedLevels() const;
    bool ValidateBakedData();
    void ApplyDeviceSettings(bool mipMapped, int colorSpace);

    PPtr<ProceduralMaterial> m_SubstanceMaterial;
    ProceduralMaterial* m_OwningMaterial = nullptr;
    std::uint64_t m_SubstanceTextureUID = 0;
    std::uint32_t m_PreShuffleID = 0;
    int m_Type = 0;
    int m_AlphaSource = 0;
    std::uint32_t m_StateFlags = 0;
    int m_UploadState = kUploadNothing;
    int m_Format = 0;
    int m_DeviceFormat = 0;
    int m_UploadedWidth = 0;
    int m_UploadedHeight = 0;
    int m_UploadedMipCount = 0;
    int m_UploadedFormat = TextureParameters::kNoFormat;
    std::vector<std::uint8_t> m_BakedData;
    TextureParameters m_BakedParameters;
    TextureID m_SourceDeviceTextureID = 0;
};

ProceduralTexture* CreateProceduralTextureObject(LoadMode mode, MemoryLabel label);
