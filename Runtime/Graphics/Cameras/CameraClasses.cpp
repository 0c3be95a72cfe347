/*
 * Registers the camera, light and renderer object classes in one call; Renderer alone hands over
 * its own initialize, post-initialize and clean-up functions, while the other classes register
 * with the default arguments.
 */
#include "Graphics/Cameras/CameraClasses.h"

#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/Light.h"
#include "Graphics/Cameras/RenderSettings.h"
#include "Graphics/Renderers/LODGroup.h"
#include "Graphics/Renderers/Renderer.h"

void RegisterCameraClasses()
{
    RegisterObjectClass<Renderer>({.initialize = Renderer::InitializeClass,
                                   .postInitialize = Renderer::PostInitializeClass,
                                   .cleanUp = Renderer::CleanupClass});
    RegisterObjectClass<Camera>();
    RegisterObjectClass<Light>();
    RegisterObjectClass<RenderSettings>();
    RegisterObjectClass<LODGroup>();
}
