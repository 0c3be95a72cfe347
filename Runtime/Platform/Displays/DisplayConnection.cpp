/*
 * Keeps a window, the surface rendered for it and the mapping between the two in step. CreateView
 * must come first: it records the opening size from which the screen size, the picture's place and
 * the buffers are measured. RecreateSurface then compares the wanted settings with those stored in
 * the surface and rebuilds only what differs. Present finishes a frame, draws it turned and fitted
 * into the window, swaps, and only then applies a resolution request. WindowToInterface undoes the
 * same fit and the same turns for input, so a change to the drawing has to be matched there.
 */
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

WindowRect FitPictureInWindow(DisplaySize window, DisplaySize picture)
{
    if (window.width <= 0 || window.height <= 0)
        return {};
    if (picture.width <= 0 || picture.height <= 0)
        return {0, 0, window.width, window.height};
    // The side that runs out first sets the scale; compared across in 64 bits, rounded to the nearest pixel.
    const std::int64_t windowAcross = std::int64_t{window.width} * picture.height;
    // A 640x960 picture in a 1000x1000 window compares 960000 with 640000: the window is the wider
    // one, so the height stays 1000 and the width becomes 1280960 / 1920 = 667, with 166 pixels to
    // its left. Doubling both parts and adding the divisor's half is what rounds to the nearest
    // pixel.
    const std::int64_t pictureAcross = std::int64_t{picture.width} * window.height;
    int width = window.width;
    int height = window.height;
    if (windowAcross > pictureAcross)
        width = static_cast<int>((2 * pictureAcross + picture.height) / (2 * std::int64_t{picture.height}));
    else
        height = static_cast<int>((2 * std::int64_t{picture.height} * window.width + picture.width) /
                                  (2 * std::int64_t{picture.width}));
    // A very narrow or flat picture can round to 0, which would leave nothing to draw and a zero
    // to divide by in WindowToInterface.
    width = std::clamp(width, 1, window.width);
    height = std::clamp(height, 1, window.height);
    return {(window.width - width) / 2, (window.height - height) / 2, width, height};
}

ScreenOrientation StatusBarOrientationFor(ScreenOrientation orientation)
{
    // Compared as a number because the enum may carry a value outside the four orientations.
    const auto value = static_cast<std::int32_t>(orientation);
    return value >= 1 && value <= 4 ? orientation : ScreenOrientation::Portrait;
}

DisplayConnection::DisplayConnection(const PlatformScreen& screen, bool isMain)
    : m_Screen(screen), m_IsMain(isMain), m_ScreenSize(screen.size)
{
}

DisplayConnection::~DisplayConnection()
{
    // The surface's objects go while the view's context still exists, and the view is closed last.
    // A connection whose surface never got a context has nothing to release but its view.
    if (m_Surface.context != nullptr)
    {
        DestroyScreenSurface(m_Surface);
        DestroyTargetSurface(m_Surface);
        DestroyDepthBuffer(m_Surface);
        ReleaseDeviceSurfaces(m_Surface);
        // The blitter's objects are shared by all displays, so only the main connection gives them
        // up.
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
    // Only the main screen can have a visible window; any other is opened offscreen whatever the
    // options say.
    const bool isOffscreen = options.isOffscreen || !m_IsMain;
    if (std::string error = m_View.Open(title, isOffscreen, m_Screen.size, shareWith); !error.empty())
        return error;
    // Recorded before measuring, since MeasureView works from this size and not from the window's
    // current one.
    m_WindowSizeAtOpen = m_View.GetWindowSize();
    m_ScreenSize = MeasureView();
    return {};
}

std::string DisplayConnection::CreateContext(const DisplayConnection*)
{
    if (m_Surface.context != nullptr)
        return {};
    if (m_View.GetContext() == nullptr)
        return "the screen has no OpenGL ES context";
    // Both are the view's own; the surface only refers to them. From here on a non-null context
    // marks the surface as ready, which the destructor and Present test.
    m_Surface.layer = m_View.GetWindow();
    m_Surface.context = m_View.GetContext();
    return {};
}

DisplaySize DisplayConnection::MeasureView() const
{
    return OrientedScreenBounds(m_WindowSizeAtOpen, m_ContentOrientation);
}

WindowRect DisplayConnection::GetPictureRect() const
{
    return FitPictureInWindow(m_View.GetWindowSize(), m_WindowSizeAtOpen);
}

void DisplayConnection::ApplyOrientationTransform(ScreenOrientation orientation)
{
    // Only the orientation is stored. GetScreenSize and the buffers keep their old layout until
    // RecreateSurface measures again, while drawing and input mapping use the new turn at once.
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
    // A buffer needs at least one pixel each way, even if the view measures 0.
    const auto screenW = static_cast<std::uint32_t>(std::max(1, m_ScreenSize.width));
    const auto screenH = static_cast<std::uint32_t>(std::max(1, m_ScreenSize.height));
    const bool isMultisampleSupported = GetGLESCapabilities().isMultisampleSupported;

    const bool isSizeChanged = screenW != surface.systemW || screenH != surface.systemH;
    // Without multisampling the stored count is held at 0, so a request for 4 would look like a
    // change on every call if support were not tested too.
    const bool isSamplesChanged = msaaSampleCount != surface.msaaSamples && isMultisampleSupported;
    // A size that is not positive asks for the screen's own. With a 1280 wide screen, a stored
    // target of 640 and a request of -1, this is a change back to 1280.
    const bool isTargetChanged = (renderW > 0 && static_cast<std::uint32_t>(renderW) != surface.targetW) ||
                                 (renderH > 0 && static_cast<std::uint32_t>(renderH) != surface.targetH) ||
                                 (renderW <= 0 && surface.targetW != surface.systemW) ||
                                 (renderH <= 0 && surface.targetH != surface.systemH);
    const bool isColorChanged = use32bitColor != surface.use32bitColor;
    bool rebuildTarget = isSizeChanged || isTargetChanged;
    // Depth has to match the target's size, so a new size rebuilds both. At an unchanged size a
    // new sample count still touches both, but a colour change only the target and a depth format
    // change only the depth buffer.
    bool rebuildDepth = rebuildTarget;
    if (!rebuildTarget)
    {
        rebuildTarget = isSamplesChanged || isColorChanged;
        rebuildDepth = isSamplesChanged || use24bitDepth != surface.use24bitDepth;
    }

    // Stored after the comparisons above, which need the old values, and before the builders
    // below, which are handed nothing but the surface.
    surface.use32bitColor = use32bitColor;
    surface.use24bitDepth = use24bitDepth;
    surface.systemW = screenW;
    surface.systemH = screenH;
    surface.targetW = renderW > 0 ? static_cast<std::uint32_t>(renderW) : screenW;
    surface.targetH = renderH > 0 ? static_cast<std::uint32_t>(renderH) : screenH;
    surface.msaaSamples = isMultisampleSupported ? msaaSampleCount : 0;

    // A zero framebuffer means the screen buffer has not been built, so the first call builds it
    // even if no setting differs.
    const bool rebuildScreen = isColorChanged || isSizeChanged || surface.systemFB == 0;
    if (rebuildScreen)
        BuildScreenSurface(surface);
    if (rebuildTarget)
        BuildTargetSurface(surface);
    if (rebuildDepth)
    {
        // Registration comes after the last rebuild in both branches, so that it sees the finished
        // set of buffers, and is skipped when nothing was rebuilt.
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
        // A window that no display shows gets no copy, but the frame goes to the GPU now as a swap would send it.
        if (m_View.IsShown())
            DrawPictureInWindow();
        else
            GLES_CHK(glFlush());
        m_View.Swap();
        // Drawing into the window moved the viewport; the next frame expects it to cover the
        // render target.
        GLES_CHK(glViewport(0, 0, static_cast<GLsizei>(surface.targetW), static_cast<GLsizei>(surface.targetH)));
    }
    // Applied after the swap, so the finished frame is shown before its buffers are replaced.
    // Afterwards the request holds the size really in use, with -1 resolved to the screen's own.
    if (m_NeedRecreateSurface)
    {
        RecreateSurface(surface.use32bitColor, surface.use24bitDepth, surface.msaaSamples,
                        m_RequestedRenderingSize.width, m_RequestedRenderingSize.height);
        m_NeedRecreateSurface = false;
        m_RequestedRenderingSize = {static_cast<int>(surface.targetW), static_cast<int>(surface.targetH)};
    }
}

void DisplayConnection::DrawPictureInWindow() const
{
    const DisplaySize window = m_View.GetWindowSize();
    const WindowRect picture = GetPictureRect();
    // Framebuffer 0 is the window's own. A scissor or colour mask left over from the frame would
    // otherwise limit the clear and the copy.
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    // The bars beside or above the picture are black.
    GLES_CHK(glDisable(GL_SCISSOR_TEST));
    GLES_CHK(glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE));
    // A picture that fills the window pixel for pixel, unturned, is copied as it is: with no bars to clear and no
    // pixel to resample, which the software driver does many times faster than it draws the picture as a texture.
    const bool fillsWindow = picture.x == 0 && picture.y == 0 && picture.width == window.width &&
                             picture.height == window.height &&
                             static_cast<std::uint32_t>(picture.width) == m_Surface.systemW &&
                             static_cast<std::uint32_t>(picture.height) == m_Surface.systemH &&
                             OrientationQuarterTurns(m_ContentOrientation) == 0;
    if (fillsWindow && GetGLESCapabilities().isMultisampleSupported)
    {
        // Only the read side is moved to the screen buffer; drawing stays on the window bound
        // above. The bind after the copy sets both sides back to the window.
        GLES_CHK(glBindFramebuffer(kReadFramebuffer, m_Surface.systemFB));
        GLES_CHK(BlitFramebuffer(0, 0, picture.width, picture.height, 0, 0, picture.width, picture.height,
                                 GL_COLOR_BUFFER_BIT, GL_NEAREST));
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, 0));
        return;
    }
    GLES_CHK(glViewport(0, 0, window.width, window.height));
    GLES_CHK(glClearColor(0.0f, 0.0f, 0.0f, 1.0f));
    GLES_CHK(glClear(GL_COLOR_BUFFER_BIT));
    // GL counts the window's rows from the bottom.
    GLES_CHK(glViewport(picture.x, window.height - picture.y - picture.height, picture.width, picture.height));
    SurfaceBlitter::DrawTexture(m_Surface.systemColorTexture, OrientationQuarterTurns(m_ContentOrientation));
}

void DisplayConnection::RequestRenderingResolution(int width, int height)
{
    // Only noted here, so the surface is not replaced in the middle of a frame; a second request
    // before the next present replaces the first.
    m_RequestedRenderingSize = {width, height};
    m_NeedRecreateSurface = true;
}

void DisplayConnection::WindowToInterface(float& x, float& y, DisplaySize target) const
{
    const DisplaySize points = m_View.GetWindowPointSize();
    const DisplaySize pixels = m_View.GetWindowSize();
    const WindowRect picture = GetPictureRect();
    // With no window or picture to measure against, the point is left as it came.
    if (points.width <= 0 || points.height <= 0 || picture.width <= 0 || picture.height <= 0)
        return;
    // Input arrives in the window's points, which a dense monitor shows with more pixels each.
    const float pixelX = x * static_cast<float>(pixels.width) / static_cast<float>(points.width);
    const float pixelY = y * static_cast<float>(pixels.height) / static_cast<float>(points.height);
    // Where the point lies across the picture, from 0 to 1 (beyond on a bar), then turned back into the interface.
    float u = (pixelX - static_cast<float>(picture.x)) / static_cast<float>(picture.width);
    float v = (pixelY - static_cast<float>(picture.y)) / static_cast<float>(picture.height);
    // Each pass undoes one clockwise quarter turn, taking (u, v) to (v, 1 - u); exchange reads the
    // old u before it is overwritten. In landscape right (0.25, 0.1) becomes (0.1, 0.75), which is
    // (96, 480) in a 960x640 target.
    for (int turn = 0; turn < OrientationQuarterTurns(m_ContentOrientation); ++turn)
        u = std::exchange(v, 1.0f - u);
    x = u * static_cast<float>(target.width);
    y = v * static_cast<float>(target.height);
}
