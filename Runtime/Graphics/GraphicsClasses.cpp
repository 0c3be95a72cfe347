#include "Graphics/GraphicsClasses.h"

#include "Graphics/Textures/TextureClasses.h"

void RegisterGraphicsClasses()
{
    RegisterTextureClasses();
}
