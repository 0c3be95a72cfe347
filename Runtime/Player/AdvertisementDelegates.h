// What the shell does when the device's advertisement service reports on a banner or a full-screen advertisement:
// it keeps the last failure for scripts, pauses the player while an advertisement takes the screen, puts a loaded
// banner into the main view, and hides a banner while the interface turns and places it again afterwards. Nothing
// in the engine shows advertisements yet; these answer the service's reports when a device has one. Main thread only.
#pragma once

#include "Platform/Ads/AdBannerView.h"
#include "Platform/ScreenManager.h"

#include <optional>
#include <string>

// A failure as the service reports one. An absent text is empty.
struct AdError
{
    int code = 0;
    std::string description;
    std::string failureReason;
};

class AdBannerViewDelegate
{
public:
    const AdError* GetError() const { return m_Error ? &*m_Error : nullptr; }
    void ResetError() { m_Error.reset(); }

    void OnDidLoadAd(AdBannerView& banner);
    // True: the action may begin. An action that leaves the application does not pause the player.
    bool OnActionShouldBegin(bool willLeaveApplication);
    void OnActionDidFinish();
    void OnDidFailToReceiveAd(AdError error) { m_Error = std::move(error); }

private:
    std::optional<AdError> m_Error;
};

class AdInterstitialDelegate
{
public:
    const AdError* GetError() const { return m_Error ? &*m_Error : nullptr; }
    void ResetError() { m_Error.reset(); }

    void OnDidLoad() { ResetError(); }
    void OnDidUnload();
    bool OnActionShouldBegin(bool /*willLeaveApplication*/) { return true; }
    void OnActionDidFinish() {}
    void OnDidFail(AdError error) { m_Error = std::move(error); }

private:
    std::optional<AdError> m_Error;
};

// Where a banner lies on the screen.
enum class AdBannerLayout
{
    None = 0,
    Top = 1,
    Bottom = 2,
};

// Hides a banner while the interface turns and shows it again, sized and placed for the new orientation.
class AdBannerViewObserver
{
public:
    AdBannerViewObserver(AdBannerView* banner, bool autoSize, AdBannerLayout layout);

    void OrientationWillChange();
    // `screenHeight` is in pixels and `scale` in pixels a point; the status bar's frame is in points.
    void OrientationDidChange(ScreenOrientation orientation, int screenHeight, float scale, float statusBarWidth,
                              float statusBarHeight);

    bool WasVisible() const { return m_IsVisible; }

private:
    AdBannerView* m_Banner;
    bool m_AutoSize;
    AdBannerLayout m_Layout;
    bool m_IsVisible;
};
