/*
 * Orders the cameras and drives them through a frame. Cameras sit in two depth-sorted lists,
 * offscreen and onscreen, and AddCamera is the one place that inserts, so the order holds without
 * a separate sort. RenderFrame updates velocities, then renders the offscreen list before the
 * onscreen one, so target textures are filled before screen cameras may sample them. The lists
 * hold references, not pointers, and each is resolved again at use.
 */
#include "Graphics/Cameras/RenderManager.h"

#include "Core/Log/Log.h"
#include "Graphics/Cameras/Camera.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Shaders/Pass.h"
#include "Objects/Managers/TimeManager.h"

#include <algorithm>
#include <cmath>

// Floor rather than a cast keeps halves going up below zero: -1.5 becomes -1 and 2.5 becomes 3.
// Sizes are truncated, which agrees with this as long as they are not negative.
RectInt RoundRectToInt(const Rectf& rect)
{
    return {static_cast<int>(std::floor(rect.x + 0.5f)), static_cast<int>(std::floor(rect.y + 0.5f)),
            static_cast<int>(rect.width + 0.5f), static_cast<int>(rect.height + 0.5f)};
}

RenderManager& GetRenderManager()
{
    static RenderManager s_Manager;
    return s_Manager;
}

void RenderManager::AddCamera(Camera& camera)
{
    // Removing first prevents duplicates and, as both lists are searched, moves a camera whose
    // target changed from one list to the other.
    RemoveCamera(camera);
    auto& list = camera.GetTargetTextureID() != kNoInstanceID ? m_OffscreenCameras : m_OnscreenCameras;
    // Strictly greater, so a camera goes after those of equal depth: adding depth 1 to 0, 1, 2
    // inserts it just before the 2. References that are not loaded are passed over.
    const auto after = std::find_if(list.begin(), list.end(), [&](const PPtr<Camera>& other) {
        const Camera* listed = other.GetIfLoaded();
        return listed != nullptr && listed->GetDepth() > camera.GetDepth();
    });
    list.insert(after, PPtr<Camera>(&camera));
}

void RenderManager::RemoveCamera(Camera& camera)
{
    const PPtr<Camera> gone(&camera);
    std::erase(m_OffscreenCameras, gone);
    std::erase(m_OnscreenCameras, gone);
}

void RenderManager::CameraChanged(Camera& camera)
{
    const PPtr<Camera> changed(&camera);
    const bool listed = std::ranges::find(m_OffscreenCameras, changed) != m_OffscreenCameras.end() ||
                        std::ranges::find(m_OnscreenCameras, changed) != m_OnscreenCameras.end();
    // A camera in neither list stays out, so changing the depth of a disabled one does not make it
    // render.
    if (listed)
        AddCamera(camera);
}

void RenderManager::SetWindowRect(const Rectf& rect)
{
    // Both rectangles are stored before any camera is told, so one that reads them while
    // recomputing its viewport gets the new values.
    m_WindowRect = rect;
    m_WindowPixelRect = RoundRectToInt(rect);
    for (const auto* list : {&m_OffscreenCameras, &m_OnscreenCameras})
    {
        for (const PPtr<Camera>& reference : *list)
        {
            if (Camera* camera = reference.GetIfLoaded())
                camera->WindowSizeChanged();
        }
    }
}

namespace
{
void RenderList(const std::vector<PPtr<Camera>>& list)
{
    // A camera's messages may enable or disable cameras, so walk a copy and look each one up again.
    const std::vector<PPtr<Camera>> cameras = list;
    for (const PPtr<Camera>& reference : cameras)
    {
        Camera* camera = reference.GetIfLoaded();
        // An earlier camera in this walk may have destroyed or disabled this one, and the copied
        // list would not show it.
        if (camera != nullptr && camera->IsRegistered())
            camera->Render();
    }
}
} // namespace

void RenderManager::UpdateCameraVelocities()
{
    const TimeManager* time = GetTimeManager();
    // Without a time manager the step is 0, which UpdateVelocity must be ready to receive.
    const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0f;
    for (const auto* list : {&m_OffscreenCameras, &m_OnscreenCameras})
    {
        for (const PPtr<Camera>& reference : *list)
        {
            if (Camera* camera = reference.GetIfLoaded())
                camera->UpdateVelocity(deltaTime);
        }
    }
}

void RenderManager::RenderOffscreenCameras()
{
    RenderList(m_OffscreenCameras);
}

void RenderManager::RenderCameras()
{
    // Nothing is known of what the last frame left on the screen.
    m_ScreenPicture.reset();
    RenderList(m_OnscreenCameras);
}

void RenderManager::RenderFrame()
{
    // Grabs left from drawing outside the frame go back to the pool too.
    Fenwright::Pass::ReleaseGrabTextures();
    // Runs before the device check, so velocities keep up with the cameras even in frames that are
    // not rendered.
    UpdateCameraVelocities();
    if (IsGfxDevice() && !GetGfxDevice().IsValidState())
    {
        LogInfo("Skipped rendering frame because GfxDevice is in invalid state (device lost)");
    }
    else
    {
        RenderOffscreenCameras();
        RenderCameras();
    }
    // Outside the branches, so grabs are released whether or not the frame was drawn.
    Fenwright::Pass::ReleaseGrabTextures();
}

void SetGLViewport(const Rectf& rect)
{
    const RectInt pixels = RoundRectToInt(rect);
    GfxDevice& device = GetGfxDevice();
    // The flip below applies to the back buffer only, not to a render texture. In a window 600
    // high, a rectangle at y 100 with height 200 starts at row 600 - 100 - 200 = 300 from the top.
    int y = pixels.y;
    // Devices with the origin at the top count rows from the other end of the back buffer.
    if (!device.UsesOpenGLTextureCoords() && device.GetActiveRenderTexture() == nullptr)
        y = GetRenderManager().GetWindowPixelRect().height - pixels.y - pixels.height;
    device.SetViewport(pixels.x, y, pixels.width, pixels.height);
}
