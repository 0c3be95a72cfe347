// The engine's one record of the screen: the rendering size in pixels, the content orientation, the orientations
// allowed for automatic rotation and the pending resolution and full-screen requests, which the frame's update
// applies. A rotation between portrait and landscape swaps width and height. Main thread only.
#pragma once

#include <cstdint>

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

    // Applies a pending resolution, then a pending full-screen switch.
    void Update();
    // Takes width and height in either order and lays them out for the orientation.
    bool SetResolutionImmediate(int width, int height, bool fullScreen, int refreshRate);
    void RequestResolution(int width, int height, bool fullScreen, int refreshRate);
    void RequestFullScreen(bool fullScreen) { m_RequestedFullScreenChange = fullScreen ? 1 : 0; }
    Resolution GetCurrentResolution() const { return {m_Width, m_Height, kRefreshRate}; }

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
    void SetCursorInside(bool isInside) { m_IsCursorInside = isInside; }
    void SetAllowCursorLock(bool isAllowed) { m_IsCursorLockAllowed = isAllowed; }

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
    std::int32_t m_AllowedRotations = 0;
    ScreenOrientation m_Orientation = ScreenOrientation::Portrait;
    ScreenOrientation m_RequestedOrientation = ScreenOrientation::Unknown;
};

void CreateScreenManager();
void DestroyScreenManager();
// Null before CreateScreenManager.
ScreenManager* GetScreenManager();
