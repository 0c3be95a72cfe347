/*
 * Holds the rendering size, the orientation and the cursor and sleep settings of the one screen. A
 * requested resolution waits, the latest replacing any earlier one, until Update applies it,
 * whereas a change of orientation lays the size out at once. The free functions at the end reach
 * the single manager, which exists between CreateScreenManager and DestroyScreenManager.
 */
#include "Platform/ScreenManager.h"

#include "Core/Log/Console.h"
#include "Platform/DeviceInfo.h"

#include <algorithm>
#include <memory>

namespace
{
std::unique_ptr<ScreenManager> s_ScreenManager;

bool IsLandscape(ScreenOrientation orientation)
{
    return orientation == ScreenOrientation::LandscapeRight || orientation == ScreenOrientation::LandscapeLeft;
}

bool IsPortrait(ScreenOrientation orientation)
{
    return orientation == ScreenOrientation::Portrait || orientation == ScreenOrientation::PortraitUpsideDown;
}
} // namespace

void ScreenManager::Update()
{
    if (m_RequestedWidth != kNoRequest && m_RequestedHeight != kNoRequest)
    {
        SetResolutionImmediate(m_RequestedWidth, m_RequestedHeight, m_RequestedFullScreen, m_RequestedRefreshRate);
        // Cleared whether or not the size was accepted, so a refused request isn't tried again on
        // the next update.
        m_RequestedWidth = kNoRequest;
        m_RequestedHeight = kNoRequest;
    }
    // Handled after the resolution, so it works with a size that was applied just above.
    if (m_RequestedFullScreenChange != kNoRequest)
    {
        const bool fullScreen = m_RequestedFullScreenChange != 0 && !m_IsFullScreenForbidden;
        if (fullScreen != m_IsFullScreen)
            SetResolutionImmediate(m_Width, m_Height, fullScreen, 0);
        m_RequestedFullScreenChange = kNoRequest;
    }
}

bool ScreenManager::SetResolutionImmediate(int width, int height, bool, int)
{
    // A size that is not positive has no layout; the screen keeps its own.
    if (width <= 0 || height <= 0)
        return false;
    // Without the capability every size but the native one is refused; whether the numbers are
    // powers of two isn't tested.
    if ((width != m_NativeWidth || height != m_NativeHeight) && !m_CanRenderNonPowerOfTwo)
    {
        PrintConsole("NPOT RTs are not supported: ignoring SetResolution\n");
        return false;
    }
    // The orientation decides which side is the longer one: 540 by 960 becomes 960 by 540 in
    // landscape and stays as it is in portrait. Any other orientation takes the size as given.
    const int big = std::max(width, height);
    const int small = std::min(width, height);
    if (IsLandscape(m_Orientation))
        SetSize(big, small);
    else if (IsPortrait(m_Orientation))
        SetSize(small, big);
    else
        SetSize(width, height);
    return true;
}

void ScreenManager::RequestResolution(int width, int height, bool fullScreen, int refreshRate)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_RequestedFullScreen = fullScreen;
    m_RequestedRefreshRate = refreshRate;
}

void ScreenManager::SetNativeSize(int width, int height)
{
    m_NativeWidth = width;
    m_NativeHeight = height;
    // Goes past the checks and the turning of SetResolutionImmediate: the size is taken exactly as
    // given.
    SetSize(width, height);
}

void ScreenManager::SetSize(int width, int height)
{
    m_Width = width;
    m_Height = height;
}

void ScreenManager::SetScreenOrientation(ScreenOrientation orientation)
{
    if (orientation == m_Orientation || static_cast<std::int32_t>(orientation) > 5)
        return;
    // Must be stored before the call below, which reads it to choose the long side. A resolution
    // still waiting is preferred to the present size, and stays waiting for Update.
    m_Orientation = orientation;
    SetResolutionImmediate(m_RequestedWidth == kNoRequest ? m_Width : m_RequestedWidth,
                           m_RequestedHeight == kNoRequest ? m_Height : m_RequestedHeight, true, kRefreshRate);
}

void ScreenManager::SetAllowedAutorotation(std::int32_t rotationBit, bool isEnabled)
{
    // Raised on every call, even when the mask ends up the same.
    m_AreOrientationSettingsChanged = true;
    if (isEnabled)
        m_AllowedRotations |= rotationBit;
    else
        m_AllowedRotations &= ~rotationBit;
}

// Reading clears the flag, so several changes between two calls are reported once, and only to the
// first caller.
bool ScreenManager::TakeOrientationSettingsChanged()
{
    const bool isChanged = m_AreOrientationSettingsChanged;
    m_AreOrientationSettingsChanged = false;
    return isChanged;
}

void ScreenManager::SetCursorInside(bool isInside)
{
    // Stored first, so that setting the cursor's visibility again to its present value happens
    // with the new state in place.
    m_IsCursorInside = isInside;
    SetShowCursor(GetShowCursor());
}

void ScreenManager::SetAllowCursorLock(bool isAllowed)
{
    m_IsCursorLockAllowed = isAllowed;
    // Withdrawing the permission also releases the lock; granting it locks nothing by itself.
    if (!isAllowed)
        SetLockCursor(false);
}

void ScreenManager::SetSleepTimeout(int seconds)
{
    // Only kNeverSleep makes a difference: any other number turns the idle timer on, and its
    // length isn't used.
    m_IsIdleTimerDisabled = seconds == kNeverSleep;
    SetIdleTimerEnabled(!m_IsIdleTimerDisabled);
}

float ScreenManager::GetDPI() const
{
    return GetScreenDPI();
}

void ScreenManager::SetGraphicsLimits(bool canRenderNonPowerOfTwo, bool isFullScreenForbidden)
{
    m_CanRenderNonPowerOfTwo = canRenderNonPowerOfTwo;
    m_IsFullScreenForbidden = isFullScreenForbidden;
}

void CreateScreenManager()
{
    s_ScreenManager = std::make_unique<ScreenManager>();
}

void DestroyScreenManager()
{
    s_ScreenManager.reset();
}

ScreenManager* GetScreenManager()
{
    return s_ScreenManager.get();
}

void RequestRenderingResolution(int width, int height)
{
    PrintConsole("Requesting Resolution: %dx%d\n", width, height);
    // With no manager the request is logged and dropped.
    if (ScreenManager* screen = GetScreenManager())
        screen->RequestResolution(width, height, true, ScreenManager::kNoRequest);
}

void GetRenderingSize(int& width, int& height)
{
    const ScreenManager* screen = GetScreenManager();
    // Both sizes read as 0 when there is no manager, so callers that divide by them must check.
    width = screen != nullptr ? screen->GetWidth() : 0;
    height = screen != nullptr ? screen->GetHeight() : 0;
}
