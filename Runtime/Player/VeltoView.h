// The main view: the screen's view as the engine sees it. It follows its size and the interface's rotation, and
// rebuilds the main surface when its size, formats or sample count no longer match what the engine wants; a rebuild
// while the engine runs draws one frame at the new size that is not shown. Main thread only.
#pragma once

#include "Platform/PlatformDevice.h"
#include "Platform/ScreenManager.h"

#include <functional>

class VeltoView
{
public:
    // Runs one frame of the player; the shell installs it.
    using FrameStep = std::function<void()>;
    void SetFrameStep(FrameStep step) { m_FrameStep = std::move(step); }

    // The view's size changed since the surface was built: a rebuild is due.
    void LayoutSubviews();
    // The interface turns to `orientation`: the screen manager lays its size out for it.
    void WillRotateTo(ScreenOrientation orientation);
    // After the turn: rebuilds the surface when the size changed and runs one frame.
    void DidRotate();
    ScreenOrientation GetContentOrientation() const { return m_CurrentOrientation; }

    void RecreateGLESSurfaceIfNeeded();
    void RecreateGLESSurface();
    bool IsRecreateNeeded() const { return m_IsRecreateNeeded; }

private:
    DisplaySize m_SurfaceSize;
    ScreenOrientation m_CurrentOrientation = ScreenOrientation::Portrait;
    bool m_IsRecreateNeeded = false;
    FrameStep m_FrameStep;
};

VeltoView& GetVeltoView();
