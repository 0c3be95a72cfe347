/*
 * Looks through the cameras and resets the target buffers of each one that draws into the
 * display's colour or depth buffer; a match on either is enough.
 */
#include "Player/DisplayCameras.h"

#include "Graphics/Cameras/Camera.h"
#include "Objects/ObjectRegistry.h"
#include "Platform/Displays/DisplayConnection.h"

#include <vector>

void ReleaseCamerasOfDisplay(DisplayConnection& display)
{
    const VeltoRenderingSurface& surface = display.GetSurface();
    std::vector<Object*> cameras;
    FindObjectsOfClass(ClassID::Camera, &cameras);
    for (Object* object : cameras)
    {
        auto& camera = static_cast<Camera&>(*object);
        // Null is ruled out first: otherwise a camera without a target would match a surface whose
        // buffer is null too.
        const bool isColorTarget =
            camera.GetTargetColorBuffer() != nullptr && camera.GetTargetColorBuffer() == surface.veltoColorBuffer;
        const bool isDepthTarget =
            camera.GetTargetDepthBuffer() != nullptr && camera.GetTargetDepthBuffer() == surface.veltoDepthBuffer;
        if (isColorTarget || isDepthTarget)
            camera.ResetTargetBuffers();
    }
}
