// The cameras of the process and the rectangle of the window they draw into. Enabled cameras are listed in two
// lists ordered by depth (equal depths in the order they were enabled): those with a target texture, which render
// first, and those on screen. The camera being rendered is the current one. Main thread only.
#pragma once

#include "Core/Math/Rectf.h"
#include "Objects/PPtr.h"

#include <cstdint>
#include <optional>
#include <vector>

class Camera;

struct RectInt
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const RectInt&) const = default;
};

// x and y to the nearest integer (halves up), width and height by adding a half and truncating.
RectInt RoundRectToInt(const Rectf& rect);

class RenderManager
{
public:
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    // Puts the camera back in its list's order after its depth or target changed.
    void CameraChanged(Camera& camera);
    const std::vector<PPtr<Camera>>& GetOffscreenCameras() const { return m_OffscreenCameras; }
    const std::vector<PPtr<Camera>>& GetOnscreenCameras() const { return m_OnscreenCameras; }

    Camera* GetCurrentCamera() const { return m_CurrentCamera.Get(); }
    void SetCurrentCamera(Camera* camera) { m_CurrentCamera = camera; }
    // A key of what the cameras drawn so far this frame left on the screen, none where something they drew
    // is in no record. Cameras that clear only depth keep their pictures on it.
    std::optional<std::uint64_t> GetScreenPicture() const { return m_ScreenPicture; }
    void SetScreenPicture(std::optional<std::uint64_t> picture) { m_ScreenPicture = picture; }

    const Rectf& GetWindowRect() const { return m_WindowRect; }
    const RectInt& GetWindowPixelRect() const { return m_WindowPixelRect; }
    // Every camera recomputes its viewport.
    void SetWindowRect(const Rectf& rect);

    // Each renders the cameras of its list that still exist and are enabled, in list order.
    void RenderOffscreenCameras();
    void RenderCameras();
    // Brings the cameras' velocities up to date and renders both lists (none while the device is lost). The player
    // loop drops the frame's draw requests once the frame is presented; what no camera saw is told so by the renderer
    // scene at the start of the next frame.
    void RenderFrame();

private:
    void UpdateCameraVelocities();

    std::vector<PPtr<Camera>> m_OffscreenCameras;
    std::vector<PPtr<Camera>> m_OnscreenCameras;
    PPtr<Camera> m_CurrentCamera;
    Rectf m_WindowRect;
    RectInt m_WindowPixelRect;
    std::optional<std::uint64_t> m_ScreenPicture;
};

RenderManager& GetRenderManager();

// Sets the device viewport to the rounded rectangle, given in window pixels from the bottom left.
void SetGLViewport(const Rectf& rect);
