#include "Platform/ScreenManager.h"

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
        m_RequestedWidth = kNoRequest;
        m_RequestedHeight = kNoRequest;
    }
    if (m_RequestedFullScreenChange != kNoRequest)
    {
        const bool fullScreen = m_RequestedFullScreenChange != 0;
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
    m_Orientation = orientation;
    SetResolutionImmediate(m_RequestedWidth == kNoRequest ? m_Width : m_RequestedWidth,
                           m_RequestedHeight == kNoRequest ? m_Height : m_RequestedHeight, true, kRefreshRate);
}

void ScreenManager::SetAllowedAutorotation(std::int32_t rotationBit, bool isEnabled)
{
    m_AreOrientationSettingsChanged = true;
    if (isEnabled)
        m_AllowedRotations |= rotationBit;
    else
        m_AllowedRotations &= ~rotationBit;
}

bool ScreenManager::TakeOrientationSettingsChanged()
{
    const bool isChanged = m_AreOrientationSettingsChanged;
    m_AreOrientationSettingsChanged = false;
    return isChanged;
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
