#include "Tests/Support/GraphicsTestDevice.h"

#include "Graphics/Device/GfxDeviceGLES20.h"
#include "Platform/Displays/GlesSupport.h"
#include "Platform/PngFile.h"
#include "Tests/Support/OffscreenVideo.h"

#include <cstdlib>
#include <vector>

// The offscreen support brings the leak checker's suppressions of what the GL libraries keep until exit; this
// reference links it in. Its hold of the video driver is not taken: these tests open and close the driver with each
// window.
extern void (*const g_GraphicsTestOffscreenSupport)();
void (*const g_GraphicsTestOffscreenSupport)() = HoldOffscreenVideo;

std::string GraphicsTestDevice::Open(int width, int height, int rendererKind)
{
    // The software rasteriser draws on the calling thread: the leak checker stops the process's threads at exit,
    // and the rasteriser's own do not take that well.
    setenv("LP_NUM_THREADS", "0", 0);
    m_Width = width;
    m_Height = height;
    const std::string problem = m_Display.Open("GraphicsTest", true, {width, height});
    if (!problem.empty())
        return problem;
    // As the player's graphics start-up does, before the device reads them.
    QueryGLESCapabilities();
    KeepLoadedLibrariesLoaded();
    Recreate(rendererKind);
    return {};
}

void GraphicsTestDevice::Recreate(int rendererKind)
{
    if (m_Device)
    {
        SetGfxDevice(nullptr);
        m_Device.reset();
        GetGraphicsCaps() = m_SavedCaps;
    }
    m_Device = std::make_unique<GfxDeviceGLES20>(rendererKind);
    SetGfxDevice(m_Device.get());
    m_SavedCaps = GetGraphicsCaps();
    m_Device->SetViewport(0, 0, m_Width, m_Height);
    m_Device->Clear(kClearAll, {0, 0, 0, 1}, 1.0f, 0);
}

void GraphicsTestDevice::Close()
{
    KeepLoadedLibrariesLoaded();
    if (m_Device)
    {
        SetGfxDevice(nullptr);
        m_Device.reset();
        GetGraphicsCaps() = m_SavedCaps;
    }
    m_Display.Close();
}

std::array<std::uint8_t, 4> GraphicsTestDevice::ReadPixel(int x, int y)
{
    std::array<std::uint8_t, 4> rgba{};
    m_Device->ReadPixels(x, y, 1, 1, rgba.data());
    return rgba;
}

void GraphicsTestDevice::SavePng(const std::string& name)
{
    RgbImage image;
    image.width = m_Width;
    image.height = m_Height;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(m_Width * m_Height * 4));
    m_Device->ReadPixels(0, 0, m_Width, m_Height, rgba.data());
    image.pixels.resize(static_cast<std::size_t>(m_Width * m_Height * 3));
    for (int row = 0; row < m_Height; ++row)
    {
        for (int column = 0; column < m_Width; ++column)
        {
            const std::size_t from = (static_cast<std::size_t>(m_Height - 1 - row) * m_Width + column) * 4;
            const std::size_t to = (static_cast<std::size_t>(row) * m_Width + column) * 3;
            for (int channel = 0; channel < 3; ++channel)
                image.pixels[to + channel] = rgba[from + channel];
        }
    }
    WritePngFile(name + ".png", image);
}

bool IsNearColor(const std::array<std::uint8_t, 4>& actual, const std::array<int, 4>& expected, int tolerance)
{
    for (std::size_t channel = 0; channel < 4; ++channel)
    {
        if (std::abs(actual[channel] - expected[channel]) > tolerance)
            return false;
    }
    return true;
}
