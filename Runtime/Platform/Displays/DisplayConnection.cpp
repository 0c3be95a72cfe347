#include "Platform/Displays/DisplayConnection.h"

#include "Platform/Displays/SurfaceBlitter.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include <string>
#include <utility>

int OrientationQuarterTurns(ScreenOrientation orientation)
{
    switch (orientation)
    {
    case ScreenOrientation::PortraitUpsideDown:
        return 2;
    case ScreenOrientation::LandscapeRight:
        return 1;
    case ScreenOrientation::LandscapeLeft:
        return 3;
    default:
        return 0;
    }
}

DisplaySize OrientedScreenBounds(DisplaySize window, ScreenOrientation orientation)
{
    if (orientation == ScreenOrientation::LandscapeRight || orientation == ScreenOrientation::LandscapeLeft)
        return {window.height, window.width};
    return window;
}

ScreenOrientation StatusBarOrientationFor(ScreenOrientation orientation)
{
    const auto value = static_cast<std::int32_t>(orientation);
    return value >= 1 && value <= 4 ? orientation : ScreenOrientation::Portrait;
}

DisplayConnection::DisplayConnection(const PlatformScreen& screen, bool isMain)
    : m_Screen(screen), m_IsMain(isMain), m_ScreenSize(screen.size)
{
}

DisplayConnection::~DisplayConnection()
{
    if (m_Surface.context != nullptr)
    {
        DestroyScreenSurface(m_Surface);
        DestroyTargetSurface(m_Surface);
        DestroyDepthBuffer(m_Surface);
        ReleaseDeviceSurfaces(m_Surface);
        if (m_IsMain)
            SurfaceBlitter::Release();
        m_Surface = {};
    }
    m_View.Close();
}

std::string DisplayConnection::CreateView(const DisplayWindowOptions& options)
{
    if (HasView())
        return {};
    std::string title = options.title;
    if (!m_IsMain)
        title += " (display " + std::to_string(m_Screen.handle) + ")";
    // A second screen's window shares the main context's objects; the main one's context is made with it.
    SDL_GLContext shareWith = m_IsMain ? nullptr : SDL_GL_GetCurrentContext();
    const bool isOffscreen = options.isOffscreen || !m_IsMain;
    if (std::string error = m_View.Open(title, isOffscreen, m_Screen.size, shareWith); !error.empty())
        return error;
    m_ScreenSize = MeasureView();
    return {};
}

std::string DisplayConnection::CreateContext(const DisplayConnection*)
{
    if (m_Surface.context != nullptr)
        return {};
    if (m_View.GetContext() == nullptr)
        return "the screen has no OpenGL ES context";
    m_Surface.layer = m_View.GetWindow();
    m_Surface.context = m_View.GetContext();
    return {};
}

DisplaySize DisplayConnection::MeasureView() const
{
    return OrientedScreenBounds(m_View.GetWindowSize(), m_ContentOrientation);
}

void DisplayConnection::ApplyOrientationTransform(ScreenOrientation orientation)
{
    m_ContentOrientation = StatusBarOrientationFor(orientation);
}

void DisplayConnection::RecreateSurface(bool use32bitColor, bool use24bitDepth, int msaaSampleCount, int renderW,
                                        int renderH)
{
    if (!CreateContext(nullptr).empty())
        return;
    VeltoRenderingSurface& surface = m_Surface;
    ContextScope scope(surface.layer, surface.context);
    m_ScreenSize = MeasureView();
    const auto screenW = static_cast<std::uint32_t>(std::max(1, m_ScreenSize.width));
    const auto screenH = static_cast<std::uint32_t>(std::max(1, m_ScreenSize.height));
    const bool isMultisampleSupported = GetGLESCapabilities().isMultisampleSupported;

    const bool isSizeChanged = screenW != surface.systemW || screenH != surface.systemH;
    const bool isSamplesChanged = msaaSampleCount != surface.msaaSamples && isMultisampleSupported;
    const bool isTargetChanged = (renderW > 0 && static_cast<std::uint32_t>(renderW) != surface.targetW) ||
                                 (renderH > 0 && static_cast<std::uint32_t>(renderH) != surface.targetH) ||
                                 (renderW <= 0 && surface.targetW != surface.systemW) ||
                                 (renderH <= 0 && surface.targetH != surface.systemH);
    const bool isColorChanged = use32bitColor != surface.use32bitColor;
    bool rebuildTarget = isSizeChanged || isTargetChanged;
    bool rebuildDepth = rebuildTarget;
    if (!rebuildTarget)
    {
        rebuildTarget = isSamplesChanged || isColorChanged;
        rebuildDepth = isSamplesChanged || use24bitDepth != surface.use24bitDepth;
    }

    surface.use32bitColor = use32bitColor;
    surface.use24bitDepth = use24bitDepth;
    surface.systemW = screenW;
    surface.systemH = screenH;
    surface.targetW = renderW > 0 ? static_cast<std::uint32_t>(renderW) : screenW;
    surface.targetH = renderH > 0 ? static_cast<std::uint32_t>(renderH) : screenH;
    surface.msaaSamples = isMultisampleSupported ? msaaSampleCount : 0;

    const bool rebuildScreen = isColorChanged || isSizeChanged || surface.systemFB == 0;
    if (rebuildScreen)
        BuildScreenSurface(surface);
    if (rebuildTarget)
        BuildTargetSurface(surface);
    if (rebuildDepth)
    {
        BuildDepthBuffer(surface);
        RegisterDeviceSurfaces(surface);
    }
    else if (rebuildScreen || rebuildTarget)
    {
        RegisterDeviceSurfaces(surface);
    }
}

void DisplayConnection::Present(const DisplayConnection& mainDisplay)
{
    VeltoRenderingSurface& surface = m_Surface;
    if (surface.context == nullptr || surface.systemFB == 0)
        return;
    FinishSurfaceForPresent(surface, mainDisplay.GetSurface());
    {
        ContextScope scope(surface.layer, surface.context);
        const DisplaySize window = m_View.GetWindowSize();
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, 0));
        GLES_CHK(glViewport(0, 0, window.width, window.height));
        SurfaceBlitter::DrawTexture(surface.systemColorTexture, OrientationQuarterTurns(m_ContentOrientation));
        m_View.Swap();
        GLES_CHK(glViewport(0, 0, static_cast<GLsizei>(surface.targetW), static_cast<GLsizei>(surface.targetH)));
    }
    if (m_NeedRecreateSurface)
    {
        RecreateSurface(surface.use32bitColor, surface.use24bitDepth, surface.msaaSamples,
                        m_RequestedRenderingSize.width, m_RequestedRenderingSize.height);
        m_NeedRecreateSurface = false;
        m_RequestedRenderingSize = {static_cast<int>(surface.targetW), static_cast<int>(surface.targetH)};
    }
}

void DisplayConnection::RequestRenderingResolution(int width, int height)
{
    m_RequestedRenderingSize = {width, height};
    m_NeedRecreateSurface = true;
}

void DisplayConnection::WindowToInterface(float& x, float& y, DisplaySize target) const
{
    const DisplaySize window = m_View.GetWindowPointSize();
    if (window.width <= 0 || window.height <= 0)
        return;
    // Where the point lies across the window, from 0 to 1, then turned back into the interface.
    float u = x / static_cast<float>(window.width);
    float v = y / static_cast<float>(window.height);
    for (int turn = 0; turn < OrientationQuarterTurns(m_ContentOrientation); ++turn)
        u = std::exchange(v, 1.0f - u);
    x = u * static_cast<float>(target.width);
    y = v * static_cast<float>(target.height);
}
