// The device's own screen as a driver holds it: opening it makes the display manager with the main screen's window
// and context, and letting it go takes the display manager down with every connection. The frame is drawn into the
// main surface's target and presented through the display manager. Main thread only.
#pragma once

#include "Platform/PlatformDevice.h"

#include <string>

class MainDisplay
{
public:
    MainDisplay() = default;
    MainDisplay(const MainDisplay&) = delete;
    MainDisplay& operator=(const MainDisplay&) = delete;
    ~MainDisplay();

    // A visible window fits the monitor in portrait; an offscreen one is `size` exactly. Empty on success, else what
    // is missing.
    std::string Open(const std::string& title, bool isOffscreen, DisplaySize size);
    // The view's size in pixels, in the interface's orientation.
    DisplaySize GetSize() const;
    // Binds the main target framebuffer once the surface is built, else the window's own.
    void BindFramebuffer();
    void Clear(float red, float green, float blue);
    void Present();
    // What the screen buffer shows, rows from the top. False before the surface is built.
    bool ReadFramebuffer(RgbImage& image);
    // Window coordinates of an input event to pixels of the rendered picture, from the top left.
    void WindowToInterface(float& x, float& y) const;

private:
    bool m_IsOpen = false;
};
