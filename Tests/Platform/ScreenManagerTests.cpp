#include "Platform/DeviceInfo.h"
#include "Platform/ScreenManager.h"
#include "Tests/Support/OffscreenVideo.h"

#include <gmock/gmock.h>

#include <string>

namespace
{
TEST(ScreenManagerTests, TurningTheScreenSwapsItsSize)
{
    ScreenManager screen;
    screen.SetNativeSize(320, 480);
    screen.SetScreenOrientation(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(screen.GetWidth(), 480);
    EXPECT_EQ(screen.GetHeight(), 320);
    const Resolution current = screen.GetCurrentResolution();
    EXPECT_EQ((std::tuple{current.width, current.height, current.refreshRate}), (std::tuple{480, 320, 60}));

    // A pending request is laid out for the new orientation and stays pending until the update.
    screen.RequestResolution(640, 960, true, -1);
    screen.SetScreenOrientation(ScreenOrientation::Portrait);
    screen.SetScreenOrientation(ScreenOrientation::LandscapeRight);
    EXPECT_EQ(screen.GetWidth(), 960);
    EXPECT_EQ(screen.GetHeight(), 640);
    EXPECT_EQ(screen.GetRequestedWidth(), 640);
    screen.Update();
    EXPECT_EQ(screen.GetRequestedWidth(), ScreenManager::kNoRequest);

    screen.SetScreenOrientation(ScreenOrientation::AutoRotation);
    EXPECT_EQ(screen.GetScreenOrientation(), ScreenOrientation::AutoRotation);
    EXPECT_EQ(screen.GetWidth(), 960);
    // Upside down is upright too.
    screen.SetScreenOrientation(ScreenOrientation::PortraitUpsideDown);
    EXPECT_EQ(screen.GetWidth(), 640);
    EXPECT_EQ(screen.GetHeight(), 960);
    // Rotating by itself, the screen takes a size as it is asked for.
    screen.RequestResolution(300, 400, true, -1);
    screen.Update();
    EXPECT_EQ(screen.GetWidth(), 300);
    EXPECT_EQ(screen.GetHeight(), 400);
}

TEST(ScreenManagerTests, ARequestWaitsWholeForTheUpdate)
{
    ScreenManager screen;
    screen.SetNativeSize(320, 480);
    screen.RequestResolution(640, 960, true, -1);
    // Turning to the orientation the screen already has lays nothing out.
    screen.SetScreenOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(screen.GetWidth(), 320);
    screen.Update();
    EXPECT_EQ(screen.GetWidth(), 640);
    EXPECT_EQ(screen.GetHeight(), 960);
    EXPECT_EQ(screen.GetRequestedWidth(), ScreenManager::kNoRequest);
    EXPECT_EQ(screen.GetRequestedHeight(), ScreenManager::kNoRequest);

    // Half a request is neither applied nor dropped.
    screen.RequestResolution(800, ScreenManager::kNoRequest, true, -1);
    screen.Update();
    EXPECT_EQ(screen.GetRequestedWidth(), 800);
    EXPECT_EQ(screen.GetWidth(), 640);
}

TEST(ScreenManagerTests, ANonPositiveResolutionIsRefused)
{
    ScreenManager screen;
    screen.SetNativeSize(320, 480);
    for (const auto& [width, height] : {std::pair{0, 480}, {-320, 480}, {320, 0}})
    {
        EXPECT_FALSE(screen.SetResolutionImmediate(width, height, true, 60));
        screen.RequestResolution(width, height, true, 60);
        screen.Update();
        EXPECT_EQ(screen.GetWidth(), 320);
        EXPECT_EQ(screen.GetHeight(), 480);
    }
}

TEST(ScreenManagerTests, OrientationsAboveAutomaticRotationAreIgnored)
{
    ScreenManager screen;
    screen.SetScreenOrientation(static_cast<ScreenOrientation>(6));
    EXPECT_EQ(screen.GetScreenOrientation(), ScreenOrientation::Portrait);
    screen.SetAllowedAutorotation(RotationBit(ScreenOrientation::LandscapeLeft), true);
    EXPECT_TRUE(screen.IsOrientationAllowed(8));
    EXPECT_FALSE(screen.IsOrientationAllowed(4));
    EXPECT_TRUE(screen.TakeOrientationSettingsChanged());
    EXPECT_FALSE(screen.TakeOrientationSettingsChanged());
}
} // namespace

namespace
{
TEST(ScreenManagerTests, TheCursorFlagIsKeptAndTheSleepTimeOutIsOnlyOnOrOff)
{
    ScreenManager screen;
    // The cursor is outside until the player says otherwise.
    EXPECT_FALSE(screen.GetCursorInside());
    screen.SetCursorInside(true);
    EXPECT_TRUE(screen.GetCursorInside());
    screen.SetCursorInside(false);
    EXPECT_FALSE(screen.GetCursorInside());

    EXPECT_EQ(screen.GetSleepTimeout(), 15);
    // The idle timer is the video driver's screen saver.
    HoldOffscreenVideo();
    screen.SetSleepTimeout(-1);
    EXPECT_EQ(screen.GetSleepTimeout(), -1);
    EXPECT_FALSE(IsIdleTimerEnabled());
    screen.SetSleepTimeout(0);
    EXPECT_EQ(screen.GetSleepTimeout(), 15);
    EXPECT_TRUE(IsIdleTimerEnabled());

    // The dots per inch are the device's.
    EXPECT_GT(screen.GetDPI(), 0.0f);
    EXPECT_EQ(screen.GetDPI(), GetScreenDPI());
}

TEST(ScreenManagerTests, WhatTheGraphicsCannotDoIsRefused)
{
    ScreenManager screen;
    screen.SetNativeSize(320, 480);
    screen.SetGraphicsLimits(false, true);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(screen.SetResolutionImmediate(200, 300, false, 60));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "NPOT RTs are not supported: ignoring SetResolution\n");
    EXPECT_EQ(screen.GetWidth(), 320);
    EXPECT_TRUE(screen.SetResolutionImmediate(320, 480, false, 60));
    EXPECT_EQ(screen.GetWidth(), 320);
    EXPECT_FALSE(screen.SetResolutionImmediate(320, 300, false, 60)) << "the native width alone is not the native size";
    screen.RequestFullScreen(true);
    screen.Update();
    EXPECT_FALSE(screen.IsFullScreen());
}

TEST(ScreenManagerTests, AllowedRotationsAreKeptOneByOneAndEachChangeIsToldOnce)
{
    ScreenManager screen;
    const std::int32_t portrait = RotationBit(ScreenOrientation::Portrait);
    const std::int32_t left = RotationBit(ScreenOrientation::LandscapeLeft);
    screen.SetAllowedAutorotation(portrait, true);
    screen.SetAllowedAutorotation(left, true);
    EXPECT_TRUE(screen.IsOrientationAllowed(portrait));
    EXPECT_TRUE(screen.IsOrientationAllowed(left));
    EXPECT_TRUE(screen.TakeOrientationSettingsChanged());
    EXPECT_FALSE(screen.TakeOrientationSettingsChanged());

    screen.SetAllowedAutorotation(portrait, false);
    EXPECT_FALSE(screen.IsOrientationAllowed(portrait));
    EXPECT_TRUE(screen.IsOrientationAllowed(left));
    // Clearing a bit that was never set leaves it clear.
    const std::int32_t upsideDown = RotationBit(ScreenOrientation::PortraitUpsideDown);
    screen.SetAllowedAutorotation(upsideDown, false);
    EXPECT_FALSE(screen.IsOrientationAllowed(upsideDown));
    EXPECT_TRUE(screen.TakeOrientationSettingsChanged());
}

// A full-screen switch lays the screen out again once, and not at all where full screen is forbidden or the screen
// is already in the state asked for. Laid out away from its native size without render textures of any size, the
// screen says so, which shows each layout.
TEST(ScreenManagerTests, AFullScreenSwitchLaysTheScreenOutOnceUnlessForbidden)
{
    ScreenManager screen;
    screen.SetNativeSize(320, 480);
    screen.SetSize(200, 300);
    screen.SetGraphicsLimits(false, false);
    const auto countLayouts = [&screen](int fullScreen) {
        testing::internal::CaptureStdout();
        screen.RequestFullScreen(fullScreen != 0);
        screen.Update();
        screen.Update();
        const std::string printed = testing::internal::GetCapturedStdout();
        int count = 0;
        for (std::size_t at = printed.find("NPOT"); at != std::string::npos; at = printed.find("NPOT", at + 1))
            ++count;
        return count;
    };
    EXPECT_EQ(countLayouts(1), 1);
    EXPECT_EQ(countLayouts(0), 0) << "not in full screen already";
    screen.SetGraphicsLimits(false, true);
    EXPECT_EQ(countLayouts(1), 0);
}
} // namespace
