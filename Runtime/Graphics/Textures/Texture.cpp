/*
 * Keeps a texture's sampling settings and device ID in step with the graphics device, and holds
 * the process-wide controls for anisotropy, skipped mip levels and reloads. Each setter compares,
 * stores and then calls the virtual ApplySettings, which sends the sampling state to the device
 * and notifies the properties that show the texture. The global controls store their value before
 * they walk the loaded textures, because each texture reads it again as it is applied or uploaded.
 * The device ID is taken in the constructor and given back once, by ReleaseDeviceResources or by
 * the destructor.
 */
#include "Graphics/Textures/Texture.h"

#include "Graphics/Device/GfxDevice.h"

#include "Core/Log/Log.h"
#include "Graphics/Procedural/ProceduralMaterial.h"
#include "Graphics/Shaders/TexEnv.h"
#include "Objects/Settings/PlayerSettings.h"
#include "Objects/Transfer/Transfers.h"

#include <algorithm>

namespace
{
constexpr int kDefaultMinAniso = 1;
constexpr int kDefaultMaxAniso = 16;
constexpr int kForcedMinAniso = 9;

enum AnisotropicFilteringMode
{
    kAnisoDisable = 0,
    kAnisoEnable = 1,
    kAnisoForceEnable = 2,
};

int g_MinAniso = kDefaultMinAniso;
int g_MaxAniso = kDefaultMaxAniso;
int g_AnisoMode = kAnisoEnable;
int g_MasterTextureLimit = 0;

// Gathers the textures into a separate list before the caller acts on them. The cast relies on the
// query giving back only objects of class Texture or derived from it.
std::vector<Texture*> FindLoadedTextures()
{
    std::vector<Object*> objects;
    FindObjectsOfClass(ClassID::Texture, &objects);
    std::vector<Texture*> textures;
    textures.reserve(objects.size());
    for (Object* object : objects)
        textures.push_back(static_cast<Texture*>(object));
    return textures;
}
} // namespace

void GLTextureSettings::CheckConsistency()
{
    m_FilterMode = std::clamp(m_FilterMode, kFilterNearest, kFilterTrilinear);
    m_WrapMode = std::clamp(m_WrapMode, kWrapRepeat, kWrapClamp);
}

Texture::Texture(MemoryLabel label, ObjectCreationMode) : Super(label)
{
    if (IsGfxDevice())
        m_TexID = GetGfxDeviceForResources().CreateTextureID();
}

Texture::~Texture()
{
    // The flag keeps the ID from being freed twice, since ReleaseDeviceResources leaves the old
    // value in m_TexID.
    if (!m_TextureIDFreed && m_TexID != 0 && IsGfxDevice())
        GetGfxDeviceForResources().FreeTextureID(m_TexID);
}

template <class TransferFunction>
void Texture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

INSTANTIATE_OBJECT_TRANSFER(Texture);

bool Texture::ReleaseDeviceResources()
{
    if (!m_TextureIDFreed && m_TexID != 0 && IsGfxDevice())
        GetGfxDeviceForResources().FreeTextureID(m_TexID);
    m_TextureIDFreed = true;
    ReleaseTexEnvUsers();
    return true;
}

void Texture::CheckConsistency()
{
    Super::CheckConsistency();
    m_TextureSettings.CheckConsistency();
}

void Texture::ResetDefaults()
{
    Super::ResetDefaults();
    m_UsageMode = 0;
    m_ColorSpace = 0;
}

int Texture::GetActiveTextureColorSpace() const
{
    const PlayerSettings* settings = GetPlayerSettings();
    const bool linear = settings != nullptr && settings->GetActiveColorSpace() == ColorSpace::Linear;
    return linear ? m_ColorSpace : 0;
}

int Texture::GetEffectiveAnisotropy() const
{
    // Level 0 or nearest filtering opts out even when filtering is forced. Otherwise the level is
    // fitted to the limits: under 9 and 16, level 2 gives 9 and 12 stays 12; under 1 and 1, level
    // 8 gives 1.
    if (m_TextureSettings.m_Aniso == 0 || m_TextureSettings.m_FilterMode == GLTextureSettings::kFilterNearest)
        return 1;
    if (m_TextureSettings.m_Aniso < g_MinAniso)
        return g_MinAniso;
    return std::min(m_TextureSettings.m_Aniso, g_MaxAniso);
}

void Texture::ApplySettings()
{
    ApplySettings(m_TexID);
}

void Texture::ApplySettings(TextureID textureID)
{
    if (IsGfxDevice() && textureID != 0)
    {
        GetGfxDevice().SetTextureParams(textureID, GetDimension(), m_TextureSettings.m_FilterMode,
                                        m_TextureSettings.m_WrapMode, GetEffectiveAnisotropy(), HasMipMap(),
                                        GetActiveTextureColorSpace());
    }
    // Runs without a device or an ID too, so that the properties still learn of the mip bias.
    NotifyMipBiasChanged();
}

void Texture::SetFilterMode(int mode)
{
    if (m_TextureSettings.m_FilterMode == mode)
        return;
    m_TextureSettings.m_FilterMode = mode;
    // The call is virtual so that a derived class can reach further device textures, as Texture2D
    // does for its padded copy.
    ApplySettings();
}

void Texture::SetWrapMode(int mode)
{
    if (m_TextureSettings.m_WrapMode == mode)
        return;
    m_TextureSettings.m_WrapMode = mode;
    ApplySettings();
}

void Texture::SetAnisoLevel(int level)
{
    if (m_TextureSettings.m_Aniso == level)
        return;
    m_TextureSettings.m_Aniso = level;
    ApplySettings();
}

void Texture::SetUsageMode(int mode)
{
    if (m_UsageMode == mode)
        return;
    m_UsageMode = mode;
    ApplySettings();
}

void Texture::SetStoredColorSpace(int colorSpace)
{
    if (m_ColorSpace == colorSpace)
        return;
    m_ColorSpace = colorSpace;
    ApplySettings();
}

void Texture::PushUVScaleToProperties()
{
    NotifyUVScaleChanged();
}

void SetAnisoLimits(int minimum, int maximum)
{
    g_MinAniso = minimum;
    g_MaxAniso = maximum;
    if (minimum <= 0)
        LogError("gUserMinAniso < 1");
    if (maximum > kDefaultMaxAniso)
        LogError("gUserMaxAniso > 16");
}

void GetAnisoLimits(int& minimum, int& maximum)
{
    minimum = g_MinAniso;
    maximum = g_MaxAniso;
}

void SetAnisotropicFilteringMode(int mode, bool force)
{
    // With force an unchanged mode is applied again, which puts its limits back after
    // SetAnisoLimits has set others.
    if (mode == g_AnisoMode && !force)
        return;
    g_AnisoMode = mode;
    switch (mode)
    {
    case kAnisoDisable:
        SetAnisoLimits(1, 1);
        break;
    case kAnisoForceEnable:
        SetAnisoLimits(kForcedMinAniso, kDefaultMaxAniso);
        break;
    default:
        SetAnisoLimits(kDefaultMinAniso, kDefaultMaxAniso);
        break;
    }
    // Must follow the switch, since each texture works out its anisotropy from the new limits.
    for (Texture* texture : FindLoadedTextures())
        texture->ApplySettings();
}

void SetAnisotropicFilteringMode(int mode)
{
    SetAnisotropicFilteringMode(mode, false);
}

int GetAnisotropicFilteringMode()
{
    return g_AnisoMode;
}

void SetMasterTextureLimit(int limit, bool reloadTextures)
{
    if (limit == g_MasterTextureLimit)
        return;
    g_MasterTextureLimit = limit;
    if (!reloadTextures)
        return;
    for (Texture* texture : FindLoadedTextures())
    {
        // Unforced, so a Texture2D marked unreloadable stays on the device as it is. The others
        // read the new limit when they upload.
        texture->UnloadFromDevice(false);
        texture->UploadToDevice();
    }
    ProceduralMaterial::ReloadAll(true, true);
}

int GetMasterTextureLimit()
{
    return g_MasterTextureLimit;
}

void ReloadAllTextures(bool unload, bool upload, bool force)
{
    for (Texture* texture : FindLoadedTextures())
    {
        if (unload)
            texture->UnloadFromDevice(force);
        if (upload)
            texture->UploadToDevice();
    }
    ProceduralMaterial::ReloadAll(unload, upload);
}

bool IsNPOTTextureSupported(bool needFullSupport)
{
    // Any level above none will do unless full support is asked for. GetDeviceSize asks for it
    // when the texture has mip maps.
    const int level = GetGraphicsCaps().npot;
    return needFullSupport ? level == kNPOTFull : level > kNPOTNone;
}
