/*
 * Compares the surface that exists with the one the engine wants and rebuilds it when they differ.
 * LayoutSubviews records a changed size and sets a flag; DidRotate and RecreateGLESSurfaceIfNeeded
 * act on that flag, and RecreateGLESSurface clears it. Without a display manager or running
 * graphics no surface is built.
 */
#include "Player/VeltoView.h"

#include "Platform/Displays/DisplayManager.h"
#include "Player/GraphicsStartup.h"

namespace
{
struct WantedSurface
{
    int width = 0;
    int height = 0;
    int samples = 0;
};

WantedSurface GetWantedSurface()
{
    WantedSurface wanted;
    GetRenderingSize(wanted.width, wanted.height);
    wanted.samples = GetAntiAliasingSamples(0);
    return wanted;
}
} // namespace

void VeltoView::LayoutSubviews()
{
    DisplayManager* displays = DisplayManager::Instance();
    if (displays == nullptr)
        return;
    const DisplaySize size = displays->GetMainDisplay().MeasureView();
    if (size.width != m_SurfaceSize.width || size.height != m_SurfaceSize.height)
    {
        m_SurfaceSize = size;
        m_IsRecreateNeeded = true;
    }
}

void VeltoView::WillRotateTo(ScreenOrientation orientation)
{
    m_CurrentOrientation = orientation;
    if (ScreenManager* screen = GetScreenManager())
        screen->SetScreenOrientation(orientation);
}

void VeltoView::DidRotate()
{
    // The flag comes from LayoutSubviews, so a turn that left the size alone ends here.
    if (!m_IsRecreateNeeded)
        return;
    RecreateGLESSurface();
    // The frame drawn inside RecreateGLESSurface is not shown, so this further step is the one
    // that can put the new size on screen.
    if (m_FrameStep)
        m_FrameStep();
}

void VeltoView::RecreateGLESSurfaceIfNeeded()
{
    DisplayManager* displays = DisplayManager::Instance();
    if (displays == nullptr)
        return;
    // The view's size changes as the interface turns.
    LayoutSubviews();
    const VeltoRenderingSurface& surface = displays->GetMainDisplay().GetSurface();
    const WantedSurface wanted = GetWantedSurface();
    // Without multisampling support the sample count is left out of the comparison; otherwise a
    // wanted 4 against a surface that stays at 1 would force a rebuild at every call.
    const bool isSamplesEqual = !GetGLESCapabilities().isMultisampleSupported || surface.msaaSamples == wanted.samples;
    if (surface.use32bitColor == displays->Use32BitDisplayBuffer() &&
        surface.use24bitDepth == displays->Use24BitDepthBuffer() &&
        surface.targetW == static_cast<std::uint32_t>(wanted.width) &&
        surface.targetH == static_cast<std::uint32_t>(wanted.height) && isSamplesEqual && !m_IsRecreateNeeded)
        return;
    RecreateGLESSurface();
}

void VeltoView::RecreateGLESSurface()
{
    DisplayManager* displays = DisplayManager::Instance();
    if (displays != nullptr && IsGraphicsUp())
    {
        const WantedSurface wanted = GetWantedSurface();
        DisplayConnection& main = displays->GetMainDisplay();
        main.RecreateSurface(displays->Use32BitDisplayBuffer(), displays->Use24BitDepthBuffer(), wanted.samples,
                             wanted.width, wanted.height);
        // Read back from the display, so that the next LayoutSubviews compares the view with the
        // size that was built.
        m_SurfaceSize = main.GetScreenSize();
        if (IsEngineStarted() && m_FrameStep)
        {
            // The frame at the new size is drawn but not shown.
            SetPresentSuppressed(true);
            BindMainTargetFramebuffer(main.GetSurface());
            SetTargetViewport(main.GetSurface());
            m_FrameStep();
            FinishGpuWork();
            SetPresentSuppressed(false);
        }
    }
    m_IsRecreateNeeded = false;
}

VeltoView& GetVeltoView()
{
    static VeltoView view;
    return view;
}
