#include "Graphics/Textures/TextureClasses.h"

#include "Graphics/Textures/Cubemap.h"
#include "Graphics/Textures/RenderTexture.h"
#include "Graphics/Textures/Texture2D.h"
#include "Objects/Settings/QualitySettings.h"

namespace
{
void ApplyTextureQuality(const QualitySetting& level)
{
    SetAnisotropicFilteringMode(level.anisotropicTextures);
    SetMasterTextureLimit(level.textureQuality, true);
}
} // namespace

void RegisterTextureClasses()
{
    RegisterObjectClass<Texture>({.initialize = [] { SetQualityLevelApplier(ApplyTextureQuality); },
                                  .cleanUp = [] { SetQualityLevelApplier(nullptr); }});
    RegisterObjectClass<Texture2D>();
    RegisterObjectClass<Cubemap>();
    RegisterObjectClass<RenderTexture>();
}
