// One screen the game can draw on: its window (the view), the pixel size of that view in the interface's
// orientation, and its rendering surface. The screen keeps the size its window had when it opened: a window resized
// later shows the screen's picture scaled whole into it, centred between black bars, and input is mapped back onto
// that picture. The main screen's connection is made when the display opens; another screen's when it connects, and
// its window, context (shared with the main one) and surface the first time scripts touch it. A rendering-resolution
// request on a second screen takes effect at its next present. Main thread only.
#pragma once

#include "Platform/Desktop/SdlDisplay.h"
#include "Platform/Displays/VeltoRenderingSurface.h"
#include "Platform/PlatformDevice.h"
#include "Platform/ScreenManager.h"

#include <cstdint>
#include <string>

// A screen as the device reports it. The handle is what scripts see of it; it is never 0.
struct PlatformScreen
{
    std::uintptr_t handle = 0;
    // The size of its current mode, in pixels.
    DisplaySize size;
};

// A rectangle of a window in pixels, from its top left.
struct WindowRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct DisplayWindowOptions
{
    std::string title;
    // Windows on the offscreen video driver, which renders for real with no display.
    bool isOffscreen = false;
};

class DisplayConnection
{
public:
    DisplayConnection(const PlatformScreen& screen, bool isMain);
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;
    // Releases the surface, its context and the window.
    ~DisplayConnection();

    // Makes the window; nothing when it exists. A visible main window fits the monitor in portrait; any other window
    // is the screen's size. Empty on success, else what is missing.
    std::string CreateView(const DisplayWindowOptions& options);
    bool HasView() const { return m_View.GetWindow() != nullptr; }
    // Gives the surface a context when it has none: the main screen's own, any other shares the main one's objects.
    std::string CreateContext(const DisplayConnection* shareWith);

    // Rebuilds what changed of the surface: the screen buffer follows the view's size, the target the render size
    // (the screen's own when not positive), and the multisampled buffers the sample count.
    void RecreateSurface(bool use32bitColor, bool use24bitDepth = false, int msaaSampleCount = 0, int renderW = -1,
                         int renderH = -1);
    // Finishes the frame and shows the screen buffer in the window, turned to the interface's orientation; then
    // applies a pending rendering-resolution request. A window that no display shows gets no copy of the frame: the
    // screen buffer holds it for whoever reads it.
    void Present(const DisplayConnection& mainDisplay);
    void RequestRenderingResolution(int width, int height);

    // The view lays out the interface in this orientation: for landscape its size is the window's, turned.
    void ApplyOrientationTransform(ScreenOrientation orientation);
    ScreenOrientation GetContentOrientation() const { return m_ContentOrientation; }

    std::uintptr_t GetHandle() const { return m_Screen.handle; }
    bool IsMain() const { return m_IsMain; }
    // The view's size in pixels, in the interface's orientation, as last measured.
    DisplaySize GetScreenSize() const { return m_ScreenSize; }
    // Measures the view again: the screen's own size, laid out for the interface's orientation.
    DisplaySize MeasureView() const;
    // Where the window shows the screen's picture now, in the window's pixels.
    WindowRect GetPictureRect() const;
    VeltoRenderingSurface& GetSurface() { return m_Surface; }
    const VeltoRenderingSurface& GetSurface() const { return m_Surface; }
    SDL_Window* GetWindow() const { return m_View.GetWindow(); }
    bool NeedsRecreateSurface() const { return m_NeedRecreateSurface; }
    DisplaySize GetRequestedRenderingSize() const { return m_RequestedRenderingSize; }

    // A point of the window, in the units input arrives in, turned back from the interface's orientation and scaled
    // to `target`: where it lies in the rendered picture of that size. A point on a bar lies outside the picture.
    void WindowToInterface(float& x, float& y, DisplaySize target) const;

private:
    // The screen buffer drawn into the window's own framebuffer, turned to the interface's orientation and scaled
    // whole into the window between black bars.
    void DrawPictureInWindow() const;

    PlatformScreen m_Screen;
    bool m_IsMain = false;
    SdlDisplay m_View;
    // The window's pixels when it opened: the screen's own size, upright.
    DisplaySize m_WindowSizeAtOpen;
    DisplaySize m_ScreenSize;
    VeltoRenderingSurface m_Surface;
    bool m_NeedRecreateSurface = false;
    DisplaySize m_RequestedRenderingSize{-1, -1};
    ScreenOrientation m_ContentOrientation = ScreenOrientation::Portrait;
};

// Clockwise quarter turns of the picture for an orientation: half a turn upside down, a quarter for landscape right,
// three quarters for landscape left, none otherwise.
int OrientationQuarterTurns(ScreenOrientation orientation);
// The window's size laid out for the orientation: width and height swap for landscape.
DisplaySize OrientedScreenBounds(DisplaySize window, ScreenOrientation orientation);
// The largest rectangle of the picture's proportions that fits the window, centred, and at least one pixel each way.
// Empty when the window has no pixels; the whole window when the picture has none.
WindowRect FitPictureInWindow(DisplaySize window, DisplaySize picture);
// 1 to 4 stay, anything else is portrait.
ScreenOrientation StatusBarOrientationFor(ScreenOrientation orientation);
