#include "Graphics/GraphicsClasses.h"

#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Textures/TextureClasses.h"

void RegisterGraphicsClasses()
{
    RegisterObjectClass<Mesh>();
    RegisterTextureClasses();
}
