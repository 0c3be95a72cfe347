/*
 * Hands the graphics classes to the object class registry and brings graphics resources back after
 * a device reload. Registration passes each class on with optional hooks, so set-up such as shader
 * globals or camera grab passes is given as functions and does not run in this code. The reload
 * path is separate and goes through textures, then shaders, then render textures.
 */
#include "Graphics/GraphicsClasses.h"

#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/CameraGrabPasses.h"
#include "Graphics/Cameras/Flare.h"
#include "Graphics/Cameras/FlareLayer.h"
#include "Graphics/Cameras/GraphicsSettings.h"
#include "Graphics/Cameras/HaloManager.h"
#include "Graphics/Cameras/LensFlare.h"
#include "Graphics/Cameras/Light.h"
#include "Graphics/Cameras/RenderSettings.h"
#include "Graphics/Cameras/RenderTextureCameraTargets.h"
#include "Graphics/Cameras/SceneSettings.h"
#include "Graphics/Cameras/Skybox.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Renderers/LODGroup.h"
#include "Graphics/Renderers/MaterialRenderMaterials.h"
#include "Graphics/Renderers/MeshFilter.h"
#include "Graphics/Renderers/MeshRenderer.h"
#include "Graphics/Renderers/Renderer.h"
#include "Graphics/Renderers/SkinnedMeshRenderer.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/ScriptMapper.h"
#include "Graphics/Shaders/Shader.h"
#include "Graphics/Shaders/ShaderGlobals.h"
#include "Graphics/Textures/RenderTexture.h"
#include "Graphics/Textures/Texture.h"
#include "Graphics/Textures/TextureClasses.h"
#include "Objects/ObjectClass.h"

void RegisterGraphicsClasses()
{
    RegisterObjectClass<Mesh>();
    RegisterObjectClass<Shader>({.initialize = Fenwright::InitializeGlobals, .cleanUp = CleanupShaders});
    // The two hooks form a pair: what Install puts in place when the class is initialised,
    // Uninstall takes away at clean-up.
    RegisterObjectClass<Material>(
        {.initialize = MaterialRenderMaterials::Install, .cleanUp = MaterialRenderMaterials::Uninstall});
    RegisterObjectClass<ScriptMapper>();
    // Of the classes listed here, Renderer alone asks for a second step after initialisation.
    RegisterObjectClass<Renderer>({.initialize = Renderer::InitializeClass,
                                   .postInitialize = Renderer::PostInitializeClass,
                                   .cleanUp = Renderer::CleanupClass});
    // Camera has two parts to set up but one hook for each phase, so a lambda joins the calls and
    // fixes their order.
    RegisterObjectClass<Camera>({.initialize =
                                     [] {
                                         RenderTextureCameraTargets::Install();
                                         CameraGrabPasses::Install();
                                     },
                                 .cleanUp =
                                     [] {
                                         // Reverse order of installation: the grab passes went in
                                         // last and so come out first, while the camera targets
                                         // are still installed.
                                         CameraGrabPasses::Uninstall();
                                         RenderTextureCameraTargets::Uninstall();
                                     }});
    RegisterObjectClass<Light>();
    RegisterObjectClass<RenderSettings>();
    RegisterObjectClass<SceneSettings>();
    RegisterObjectClass<HaloManager>();
    RegisterObjectClass<GraphicsSettings>();
    RegisterObjectClass<Skybox>();
    RegisterObjectClass<Flare>();
    RegisterObjectClass<LensFlare>();
    RegisterObjectClass<FlareLayer>();
    RegisterObjectClass<LODGroup>();
    RegisterObjectClass<MeshFilter>({.initialize = MeshFilter::InitializeClass});
    RegisterObjectClass<MeshRenderer>({.initialize = MeshRenderer::InitializeClass});
    RegisterObjectClass<SkinnedMeshRenderer>({.initialize = SkinnedMeshRenderer::InitializeClass});
    RegisterTextureClasses();
}

void ReloadGraphicsResources()
{
    ReloadAllTextures(true, true, true);
    ReloadAllShaders();
    // Nothing is uploaded for render textures. Their surfaces are dropped, and whatever had been
    // drawn into them is lost.
    RenderTexture::ReleaseAll();
}
