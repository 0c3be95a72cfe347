// The display and the device of a test that draws: a window of the platform layer's display on SDL's offscreen
// driver, whose framebuffer is the back buffer, with a current OpenGL ES 2.0 context and the engine's device on it,
// installed as the current device. Closing puts the capability record back as the device left it, so a test may
// change it to take the paths the driver never offers.
#pragma once

#include "Graphics/Device/GfxDevice.h"
#include "Platform/Desktop/SdlDisplay.h"
#include "Tests/Support/LoadedLibraries.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class GraphicsTestDevice
{
public:
    // Opens the window and makes the device of that renderer kind; answers what went wrong, or nothing.
    std::string Open(int width, int height, int rendererKind);
    // Replaces the device with one of another kind.
    void Recreate(int rendererKind);
    // Uninstalls and destroys the device, then closes the window. Objects with device resources must be gone.
    void Close();

    GfxDevice& Get() { return *m_Device; }

    // RGBA of one pixel of the current target; y counts from the bottom row.
    std::array<std::uint8_t, 4> ReadPixel(int x, int y);
    // Writes the back buffer to "<name>.png" in the temporary folder's "velto-pictures", to look at.
    void SavePng(const std::string& name);

private:
    SdlDisplay m_Display;
    std::unique_ptr<GfxDevice> m_Device;
    GraphicsCaps m_SavedCaps;
    int m_Width = 0;
    int m_Height = 0;
};

// Whether two colours differ by at most `tolerance` in every channel.
bool IsNearColor(const std::array<std::uint8_t, 4>& actual, const std::array<int, 4>& expected, int tolerance = 3);
