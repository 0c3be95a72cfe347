/*
 * Ties a movie player to a view, drives both from `Tick` while presented, and answers rotation
 * questions from the engine's screen settings. `InitWithContentURL` hands out a controller only
 * when its movie is ready; `Present` then starts it, and `Dismiss` lets the engine run on and
 * saves the preferences. The host is shared by all controllers and may be null.
 */
#include "Media/VeltoVideoViewController.h"

#include "Platform/PlayerPreferences.h"

namespace
{
MovieHost* s_Host = nullptr;

ScreenOrientation RequestedOrientation()
{
    const ScreenManager* screen = GetScreenManager();
    return screen != nullptr ? screen->GetRequestedOrientation() : ScreenOrientation::Portrait;
}

bool IsAutorotationAllowed(std::int32_t flag)
{
    const ScreenManager* screen = GetScreenManager();
    return screen != nullptr && screen->IsOrientationAllowed(flag);
}
} // namespace

void SetMovieHost(MovieHost* host)
{
    s_Host = host;
}

MovieHost* GetMovieHost()
{
    return s_Host;
}

std::unique_ptr<VeltoVideoViewController> VeltoVideoViewController::InitWithContentURL(
    const std::string& address, std::function<double()> timeSource)
{
    std::unique_ptr<VeltoVideoViewController> controller(new VeltoVideoViewController());
    if (timeSource)
        controller->m_Player.SetTimeSource(std::move(timeSource));
    // Set before loading, so that what the player reports while it loads already has a receiver.
    controller->m_Player.SetDelegate(controller.get());
    if (!controller->m_Player.LoadVideo(address) || !controller->m_Player.IsReadyToPlay())
        return nullptr;
    return controller;
}

VeltoVideoViewController::~VeltoVideoViewController()
{
    // The player outlives this body, as members are destroyed after it, and must not call back
    // into a controller that is going away.
    m_Player.SetDelegate(nullptr);
}

void VeltoVideoViewController::Present()
{
    // Set before the player starts: a `Dismiss` called from within the start would otherwise
    // return without doing anything.
    m_IsPresented = true;
    m_Player.PlayToView(&m_View);
}

void VeltoVideoViewController::Dismiss()
{
    if (!m_IsPresented)
        return;
    // Cleared first, so that a nested `Dismiss` returns early and `ViewDidDisappear` runs once for
    // each `Present`.
    m_IsPresented = false;
    m_View.SetPlayer(nullptr);
    ViewDidDisappear();
}

void VeltoVideoViewController::Tick()
{
    if (!m_IsPresented)
        return;
    m_Player.Update();
    // The end of the movie may have dismissed this controller.
    if (m_IsPresented)
        m_View.Draw();
}

void VeltoVideoViewController::OnPlayerDidFinishPlayingVideo()
{
    // Called from within `Tick`, the observer may dismiss this controller but not destroy it, as
    // `Tick` reads `m_IsPresented` afterwards.
    if (m_FinishObserver)
        m_FinishObserver();
}

void VeltoVideoViewController::ViewDidDisappear()
{
    if (s_Host != nullptr)
        s_Host->SetEnginePaused(false);
    SavePlayerPreferences();
}

// `flag` is 1 shifted left by the orientation less one, so 3 gives 4; a number outside 1 to 4
// counts as portrait.
ScreenOrientation VeltoVideoViewController::ConvertOrientation(std::int32_t interfaceOrientation, std::int32_t& flag)
{
    switch (interfaceOrientation)
    {
    case 3:
        flag = 4;
        return ScreenOrientation::LandscapeRight;
    case 4:
        flag = 8;
        return ScreenOrientation::LandscapeLeft;
    case 2:
        flag = 2;
        return ScreenOrientation::PortraitUpsideDown;
    default:
        flag = 1;
        return ScreenOrientation::Portrait;
    }
}

bool VeltoVideoViewController::ShouldAutorotateToInterfaceOrientation(std::int32_t interfaceOrientation)
{
    std::int32_t flag = 0;
    const ScreenOrientation orientation = ConvertOrientation(interfaceOrientation, flag);
    if (RequestedOrientation() == ScreenOrientation::AutoRotation)
        return IsAutorotationAllowed(flag);
    return orientation == RequestedOrientation();
}

std::int32_t VeltoVideoViewController::SupportedInterfaceOrientations()
{
    const ScreenOrientation requested = RequestedOrientation();
    if (requested == ScreenOrientation::AutoRotation)
    {
        std::int32_t mask = 0;
        for (const std::int32_t flag : {1, 2, 4, 8})
            if (IsAutorotationAllowed(flag))
                mask |= flag << 1;
        return mask;
    }
    const auto value = static_cast<std::int32_t>(requested);
    // A fixed orientation of value 3 gives 8; a value outside 1 to 4 gives 2, the bit of portrait.
    return value >= 1 && value <= 4 ? 1 << value : 2;
}

bool VeltoVideoViewController::ShouldAutorotate()
{
    return RequestedOrientation() == ScreenOrientation::AutoRotation;
}

void VeltoVideoViewController::DidRotateFromInterfaceOrientation(std::int32_t newInterfaceOrientation)
{
    std::int32_t flag = 0;
    const ScreenOrientation orientation = ConvertOrientation(newInterfaceOrientation, flag);
    if (s_Host != nullptr)
        s_Host->SetCurrentOrientation(orientation);
}
