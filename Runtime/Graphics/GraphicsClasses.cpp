#include "Graphics/GraphicsClasses.h"

#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/ScriptMapper.h"
#include "Graphics/Shaders/Shader.h"
#include "Graphics/Shaders/ShaderGlobals.h"
#include "Graphics/Textures/TextureClasses.h"
#include "Objects/ObjectClass.h"

void RegisterGraphicsClasses()
{
    RegisterObjectClass<Mesh>();
    RegisterObjectClass<Shader>({.initialize = Fenwright::InitializeGlobals, .cleanUp = CleanupShaders});
    RegisterObjectClass<Material>();
    RegisterObjectClass<ScriptMapper>();
    RegisterTextureClasses();
}
