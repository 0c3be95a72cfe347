/*
 * Registers four texture classes and ties two services to the lifetime of one of them: the hooks
 * given with Texture install the quality-level applier and the device-ID resolver, and clear both
 * again at clean-up.
 */
#include "Graphics/Textures/TextureClasses.h"

#include "Graphics/Textures/Cubemap.h"
#include "Graphics/Textures/RenderTexture.h"
#include "Graphics/Textures/Texture2D.h"
#include "Objects/Settings/LightmapSettings.h"
#include "Objects/Settings/QualitySettings.h"

namespace
{
void ApplyTextureQuality(const QualitySetting& level)
{
    SetAnisotropicFilteringMode(level.anisotropicTextures);
    SetMasterTextureLimit(level.textureQuality, true);
}

std::uint32_t DeviceTextureIDOf(const Object& object)
{
    // An object that is not a texture resolves to ID 0.
    const auto* texture = ObjectCast<Texture>(&object);
    return texture != nullptr ? texture->GetDeviceTextureID() : 0;
}

void InstallTextureServices()
{
    SetQualityLevelApplier(ApplyTextureQuality);
    SetDeviceTextureIDResolver(DeviceTextureIDOf);
}

void UninstallTextureServices()
{
    // Cleared in the reverse order of installation.
    SetDeviceTextureIDResolver(nullptr);
    SetQualityLevelApplier(nullptr);
}
} // namespace

void RegisterTextureClasses()
{
    RegisterObjectClass<Texture>({.initialize = InstallTextureServices, .cleanUp = UninstallTextureServices});
    RegisterObjectClass<Texture2D>();
    RegisterObjectClass<Cubemap>();
    RegisterObjectClass<RenderTexture>();
}
