#include "Graphics/GraphicsClasses.h"

#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/Light.h"
#include "Graphics/Cameras/RenderSettings.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Renderers/LODGroup.h"
#include "Graphics/Renderers/Renderer.h"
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
    RegisterObjectClass<Renderer>({.initialize = Renderer::InitializeClass,
                                   .postInitialize = Renderer::PostInitializeClass,
                                   .cleanUp = Renderer::CleanupClass});
    RegisterObjectClass<Camera>();
    RegisterObjectClass<Light>();
    RegisterObjectClass<RenderSettings>();
    RegisterObjectClass<LODGroup>();
    RegisterTextureClasses();
}
