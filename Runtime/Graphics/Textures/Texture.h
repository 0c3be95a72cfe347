// The base of every texture: its sampling settings, its texture ID on the graphics device, its usage mode and
// colour space, and the texture properties that show it now. It pushes filter, wrap, anisotropy and mip bias to the
// device and to those properties. The global texture quality controls (anisotropy limits and mode, master texture
// limit, reload of every texture) live here too. Main thread only, but for the loading thread's construction and
// reading of a texture it loads, which take a texture ID from the device's counter.
#pragma once

#include "Graphics/Shaders/TexEnvTexture.h"
#include "Graphics/Shaders/TextureDimension.h"
#include "Graphics/Textures/GLTextureSettings.h"
#include "Objects/NamedObject.h"

#include <array>
#include <cstdint>
#include <vector>

// A device texture, as the graphics device numbers them: 0 is none.
using TextureID = std::uint32_t;

namespace Fenwright
{
struct TexEnv;
}
struct ImageReference;

class Texture : public NamedObject, public Fenwright::TexEnvTexture
{
    DECLARE_ABSTRACT_OBJECT_CLASS(Texture, NamedObject)

public:
    Texture(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    virtual int GetDimension() const = 0;
    std::uint32_t GetTexEnvTextureID() const override { return GetDeviceTextureID(); }
    int GetTexEnvDimension() const override { return GetDimension(); }
    std::array<float, 2> GetTexelSize() const override { return m_TexelSize; }
    int GetTexEnvDataWidth() const override { return GetDataWidth(); }
    int GetTexEnvDataHeight() const override { return GetDataHeight(); }
    std::array<float, 2> GetTexEnvUVScale() const override { return m_UVScale; }
    float GetTexEnvMipBias() const override { return m_TextureSettings.m_MipBias; }
    // Copies image `imageIndex`, scaled to the reference's size, into the caller's memory.
    virtual bool ExtractImage(ImageReference& image, int imageIndex = 0) const = 0;
    virtual TextureID GetDeviceTextureID() const { return m_TexID; }
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual int GetDeviceWidth() const { return GetDataWidth(); }
    virtual int GetDeviceHeight() const { return GetDataHeight(); }
    virtual bool HasMipMap() const = 0;
    virtual int CountMipmaps() const = 0;
    // Sets the device's sampling state of the texture and hands the mip bias to the properties that show it.
    virtual void ApplySettings();
    virtual void UnloadFromDevice(bool force) = 0;
    virtual void UploadToDevice() = 0;

    bool ReleaseDeviceResources() override;
    void CheckConsistency() override;
    void ResetDefaults() override;
    bool SkipsDependencyScan() const override { return true; }

    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    GLTextureSettings& GetSettings() { return m_TextureSettings; }
    // Each of these applies the settings only when the value changed.
    void SetFilterMode(int mode);
    void SetWrapMode(int mode);
    void SetAnisoLevel(int level);
    void SetUsageMode(int mode);
    void SetStoredColorSpace(int colorSpace);
    // Stores without applying.
    void SetStoredColorSpaceNoDirtyNoApply(int colorSpace) { m_ColorSpace = colorSpace; }
    int GetUsageMode() const { return m_UsageMode; }
    int GetStoredColorSpace() const { return m_ColorSpace; }
    // The colour space handed to the device: the stored one while the player renders in linear space, else 0.
    int GetActiveTextureColorSpace() const;
    // The anisotropy that the settings give under the global limits.
    int GetEffectiveAnisotropy() const;

    const std::array<float, 2>& GetUVScale() const { return m_UVScale; }
    void SetUVScale(float x, float y) { m_UVScale = {x, y}; }
    // Hands the UV scale to every texture property that shows the texture (they register themselves with it).
    void PushUVScaleToProperties();

protected:
    ~Texture() override;

    void ApplySettings(TextureID textureID);
    void SetTexelSize(float x, float y) { m_TexelSize = {x, y}; }

    GLTextureSettings m_TextureSettings;
    TextureID m_TexID = 0;
    int m_UsageMode = 0;
    int m_ColorSpace = 0;

private:
    std::array<float, 2> m_UVScale{1.0f, 1.0f};
    std::array<float, 2> m_TexelSize{1.0f, 1.0f};
    bool m_TextureIDFreed = false;
};

// Anisotropy limits (defaults 1 and 16) and the mode: 0 disabled, 1 per texture, 2 forced.
void SetAnisoLimits(int minimum, int maximum);
void GetAnisoLimits(int& minimum, int& maximum);
void SetAnisotropicFilteringMode(int mode, bool force);
void SetAnisotropicFilteringMode(int mode);
int GetAnisotropicFilteringMode();

// The number of mip levels skipped on upload, 0 at first.
void SetMasterTextureLimit(int limit, bool reloadTextures);
int GetMasterTextureLimit();

// For every loaded texture: unload it from the device when `unload`, upload it when `upload`.
void ReloadAllTextures(bool unload, bool upload, bool force);

// Whether the device takes sides that are not powers of two: fully, or at all.
bool IsNPOTTextureSupported(bool needFullSupport);
