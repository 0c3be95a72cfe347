// The engine's one record of the screen: the rendering size in pixels, the content orientation, the orientations
// allowed for automatic rotation and the pending resolution and full-screen requests, which the frame's update
// applies. A rotation between portrait and landscape swaps width and height. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

// Numbered as the phone numbers its interface orientations.
enum class ScreenOrientation : std::int32_t
{
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4,
    AutoRotation = 5,
};

// One bit for each orientation that automatic rotation may choose.
constexpr std::int32_t RotationBit(ScreenOrientation orientation)
{
    return 1 << (static_cast<std::int32_t>(orientation) - 1);
}

struct Resolution
{
    int width = 0;
    int height = 0;
    int refreshRate = 0;
};

class ScreenManager
{
public:
    static constexpr int kNoRequest = -1;
    static constexpr int kRefreshRate = 60;
    static constexpr int kNeverSleep = -1;
    static constexpr int kIdleSleepSeconds = 15;

    // Applies a pending resolution, then a pending full-screen switch.
    void Update();
    // Takes width and height in either order and lays them out for the orientation.
    bool SetResolutionImmediate(int width, int height, bool fullScreen, int refreshRate);
    void RequestResolution(int width, int height, bool fullScreen, int refreshRate);
    void RequestFullScreen(bool fullScreen) { m_RequestedFullScreenChange = fullScreen ? 1 : 0; }
    Resolution GetCurrentResolution() const { return {m_Width, m_Height, kRefreshRate}; }
    // The device offers no list of resolutions.
    std::vector<Resolution> GetResolutions() const { return {}; }

    // The size of the main surface when graphics came up; also the current size.
    void SetNativeSize(int width, int height);
    void SetSize(int width, int height);
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRequestedWidth() const { return m_RequestedWidth; }
    int GetRequestedHeight() const { return m_RequestedHeight; }
    bool IsFullScreen() const { return m_IsFullScreen; }

    ScreenOrientation GetScreenOrientation() const { return m_Orientation; }
    // Ignored above AutoRotation or when unchanged; otherwise lays the size out anew.
    void SetScreenOrientation(ScreenOrientation orientation);
    ScreenOrientation GetRequestedOrientation() const { return m_RequestedOrientation; }
    void SetRequestedOrientation(ScreenOrientation orientation) { m_RequestedOrientation = orientation; }
    void SetAllowedAutorotation(std::int32_t rotationBit, bool isEnabled);
    bool IsOrientationAllowed(std::int32_t mask) const { return (m_AllowedRotations & mask) != 0; }
    // Set when an allowed-rotation bit changed; the shell clears it once it has acted on it.
    bool TakeOrientationSettingsChanged();

    bool GetCursorInside() const { return m_IsCursorInside; }
    // Also asks again to show the cursor as it is, which has no effect here.
    void SetCursorInside(bool isInside);
    void SetAllowCursorLock(bool isAllowed);
    // A touch device shows no cursor and locks none: the cursor is always shown and never locked.
    bool GetShowCursor() const { return true; }
    void SetShowCursor(bool) {}
    bool GetLockCursor() const { return false; }
    void SetLockCursor(bool) {}

    // -1 while the display is kept awake, 15 while it may sleep; any time-out but -1 lets it sleep.
    int GetSleepTimeout() const { return m_IsIdleTimerDisabled ? kNeverSleep : kIdleSleepSeconds; }
    void SetSleepTimeout(int seconds);
    // Dots per inch of the device's screen.
    float GetDPI() const;

    // What the graphics device can do, from its capabilities once it exists: a size other than the native one needs
    // render textures of any size; full screen may be forbidden.
    void SetGraphicsLimits(bool canRenderNonPowerOfTwo, bool isFullScreenForbidden);

private:
    int m_RequestedWidth = kNoRequest;
    int m_RequestedHeight = kNoRequest;
    int m_RequestedFullScreenChange = kNoRequest;
    int m_RequestedRefreshRate = kNoRequest;
    bool m_RequestedFullScreen = false;
    bool m_IsCursorLockAllowed = true;
    bool m_IsCursorInside = false;
    bool m_IsFullScreen = false;
    bool m_AreOrientationSettingsChanged = false;
    int m_Width = 0;
    int m_Height = 0;
    int m_NativeWidth = 0;
    int m_NativeHeight = 0;
    bool m_IsIdleTimerDisabled = false;
    bool m_CanRenderNonPowerOfTwo = true;
    bool m_IsFullScreenForbidden = false;
    std::int32_t m_AllowedRotations = 0;
    ScreenOrientation m_Orientation = ScreenOrientation::Portrait;
    ScreenOrientation m_RequestedOrientation = ScreenOrientation::Unknown;
};

void CreateScreenManager();
void DestroyScreenManager();
// Null before CreateScreenManager.
ScreenManager* GetScreenManager();

// The display calls' path for the main screen: prints the request and asks for it at the next update.
void RequestRenderingResolution(int width, int height);
// The screen manager's size, 0 x 0 before it exists.
void GetRenderingSize(int& width, int& height);
