#include "Graphics/Textures/TextureClasses.h"

#include "Graphics/Textures/Cubemap.h"
#include "Graphics/Textures/RenderTexture.h"
#include "Graphics/Textures/Texture2D.h"

void RegisterTextureClasses()
{
    RegisterObjectClass<Texture>();
    RegisterObjectClass<Texture2D>();
    RegisterObjectClass<Cubemap>();
    RegisterObjectClass<RenderTexture>();
}
