#include "Graphics/GraphicsClasses.h"

#include "Graphics/Meshes/Mesh.h"

void RegisterGraphicsClasses()
{
    RegisterObjectClass<Mesh>();
}
