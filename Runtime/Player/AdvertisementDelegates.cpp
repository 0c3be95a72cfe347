/*
 * Answers an advertisement service's reports by pausing or resuming the player and by placing,
 * hiding and showing a banner. Pause and resume go through one helper, which also saves the
 * preferences. The observer works in pairs of calls: OrientationWillChange records whether the
 * banner shows and hides it, and OrientationDidChange places it and uses that record to decide
 * whether it shows again.
 */
#include "Player/AdvertisementDelegates.h"

#include "Platform/PlayerPreferences.h"
#include "Player/PlayerStartup.h"

namespace
{
// The player's pause as the shell sets it, with the preferences written out.
void SetPlayerPauseFromShell(bool paused)
{
    SetPlayerPause(paused ? PlayerPause::BySystem : PlayerPause::Running);
    SavePlayerPreferences();
}

bool IsLandscape(ScreenOrientation orientation)
{
    return orientation == ScreenOrientation::LandscapeRight || orientation == ScreenOrientation::LandscapeLeft;
}
} // namespace

void AdBannerViewDelegate::OnDidLoadAd(AdBannerView& banner)
{
    ResetError();
    if (!banner.HasSuperview())
        banner.AddToMainView();
}

bool AdBannerViewDelegate::OnActionShouldBegin(bool willLeaveApplication)
{
    if (!willLeaveApplication)
        SetPlayerPauseFromShell(true);
    return true;
}

void AdBannerViewDelegate::OnActionDidFinish()
{
    SetPlayerPauseFromShell(false);
}

void AdInterstitialDelegate::OnDidUnload()
{
    SetPlayerPauseFromShell(false);
}

AdBannerViewObserver::AdBannerViewObserver(AdBannerView* banner, bool autoSize, AdBannerLayout layout)
    : m_Banner(banner), m_AutoSize(autoSize), m_Layout(layout), m_IsVisible(banner != nullptr && !banner->IsHidden())
{
}

void AdBannerViewObserver::OrientationWillChange()
{
    // Read before the hide below; the other way round the record would be false each time and the
    // banner would stay hidden after the turn.
    m_IsVisible = m_Banner != nullptr && !m_Banner->IsHidden();
    if (m_Banner != nullptr)
        m_Banner->SetHidden(true);
}

void AdBannerViewObserver::OrientationDidChange(ScreenOrientation orientation, int screenHeight, float scale,
                                                float statusBarWidth, float statusBarHeight)
{
    if (m_Banner == nullptr)
        return;
    if (m_AutoSize)
        m_Banner->SetContentSizeIdentifier(IsLandscape(orientation) ? kAdBannerLandscape : kAdBannerPortrait);
    if (m_Layout != AdBannerLayout::None)
    {
        // Read after the resize above, so that with auto size the height is that of the new
        // orientation. An identifier other than landscape counts as portrait.
        const std::string identifier = m_Banner->GetContentSizeIdentifier();
        const AdBannerSize size =
            m_Banner->GetSizeForIdentifier(identifier == kAdBannerLandscape ? kAdBannerLandscape : kAdBannerPortrait);
        float y = 0.0f;
        // Pixels become whole points before the banner's height is taken off: 1135 pixels at scale
        // 2 give 567, and a banner 50 points high lies at 517.
        if (m_Layout == AdBannerLayout::Bottom)
            y = static_cast<float>(static_cast<int>(static_cast<float>(screenHeight) / scale)) - size.height;
        else
            y = IsLandscape(orientation) ? statusBarWidth : statusBarHeight;
        m_Banner->MoveTo(0.0f, y);
    }
    if (m_IsVisible)
        m_Banner->SetHidden(false);
}
