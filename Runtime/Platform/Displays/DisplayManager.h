// The screens the game can draw on, one connection each, in the order the device lists them with the main screen
// first. It follows screens that connect and disconnect, presents the second screens after every frame, and hands the
// list of screen handles to the scripts' display list through a listener the player installs. The free functions
// below serve the scripts' display calls; a handle that names no connected screen reads as a screen of no size with
// no buffers. Main thread only.
#pragma once

#include "Platform/Displays/DisplayConnection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class DisplayManager
{
public:
    using DisplayListListener = std::function<void(std::span<const std::uintptr_t> handles)>;
    using DisconnectListener = std::function<void(DisplayConnection& display)>;

    // Makes the manager with the main screen's connection. Reports and does nothing when it exists already.
    static void Initialize(const PlatformScreen& mainScreen, const DisplayWindowOptions& options);
    // Null before Initialize and after Destroy.
    static DisplayManager* Instance();
    static void Destroy();

    // A connection for the screen; one for the same handle is replaced.
    DisplayConnection& RegisterScreen(const PlatformScreen& screen);
    std::size_t GetDisplayCount() const { return m_Connections.size(); }
    DisplayConnection& GetMainDisplay() { return *m_Connections.front(); }
    // Null when the screen has no connection.
    DisplayConnection* GetDisplay(std::uintptr_t handle);
    bool IsDisplayAvailable(std::uintptr_t handle) { return GetDisplay(handle) != nullptr; }
    std::vector<std::uintptr_t> GetDisplayHandles() const;

    void PresentAll();
    void PresentAllButMain();

    void ScreenDidConnect(const PlatformScreen& screen);
    // The main screen stays.
    void ScreenDidDisconnect(std::uintptr_t handle);
    void UpdateDisplayListInVelto();

    void SetDisplayListListener(DisplayListListener listener) { m_DisplayListListener = std::move(listener); }
    // Told before a screen's connection goes, with its surface still there, so what renders into it can let go.
    void SetDisconnectListener(DisconnectListener listener) { m_DisconnectListener = std::move(listener); }
    const DisplayWindowOptions& GetWindowOptions() const { return m_WindowOptions; }

    // The buffer formats a screen is first built with, from the player settings.
    void SetDisplayBufferSettings(bool use32bitColor, bool use24bitDepth);
    bool Use32BitDisplayBuffer() const { return m_Use32bitColor; }
    bool Use24BitDepthBuffer() const { return m_Use24bitDepth; }

private:
    DisplayManager(const PlatformScreen& mainScreen, const DisplayWindowOptions& options);

    std::vector<std::unique_ptr<DisplayConnection>> m_Connections;
    DisplayWindowOptions m_WindowOptions;
    DisplayListListener m_DisplayListListener;
    DisconnectListener m_DisconnectListener;
    bool m_Use32bitColor = true;
    bool m_Use24bitDepth = false;
};

// The graphics are up once the main surface has been built for the first time.
void SetGraphicsUp(bool isUp);
bool IsGraphicsUp();
// Set while a surface rebuild draws a frame that is not to be shown.
void SetPresentSuppressed(bool isSuppressed);
// Set while the application is inactive; nothing is presented then.
void SetApplicationInactive(bool isInactive);
bool IsApplicationInactive();
// Presents the main screen unless the application is inactive or presenting is suppressed.
void PresentMainDisplay();

// Gives the screen a view and a surface when it has none, then makes the main screen's context current again with its
// main target bound, so the engine goes on drawing there.
void EnsureDisplayReady(DisplayConnection& display);
bool IsDisplayAvailable(std::uintptr_t handle);
// The surface's screen-buffer size; 0 x 0 for a handle with no connection.
DisplaySize GetDisplaySize(std::uintptr_t handle);
// The graphics device's records of the colour and depth buffers; null for a handle with no connection.
void GetDisplayRenderingBuffers(std::uintptr_t handle, void** colorBuffer, void** depthBuffer);
// The main screen asks the screen manager; another screen renders at that size from its next present. Nothing for a
// handle with no connection.
void SetDisplayRenderingResolution(std::uintptr_t handle, int width, int height);
// Null before the display manager exists.
VeltoRenderingSurface* GetMainDisplaySurface();

// The display tick's interval for a target frame rate set while running: 60 divided by it (by 60 when it is not
// positive), truncated and at least 1.
int GetDisplayLinkFrameInterval(int framesPerSecond);
