/*
 * Settles the main screen's rendering size and buffer formats, then builds the main surface and
 * binds its target. InitGLESContext works out the size and leaves it in the screen manager;
 * InitGLESSurface follows once the engine's graphics exist, and connects screenshots and
 * framebuffer changes on the way. A flag set from outside decides whether the sample count comes
 * from the caller or from the quality settings.
 */
#include "Player/GraphicsStartup.h"

#include "Graphics/Device/GfxDevice.h"
#include "Objects/Settings/PlayerSettings.h"
#include "Objects/Settings/QualitySettings.h"
#include "Platform/DeviceInfo.h"
#include "Platform/Displays/DisplayManager.h"
#include "Platform/ScreenManager.h"
#include "Player/ScreenshotCapture.h"
#include "Player/VeltoView.h"

#include <algorithm>

namespace
{
// The device generations whose screens are scaled by their own shares.
constexpr int kFourthPhoneGeneration = 8;
constexpr int kFirstTabletGeneration = 7;
constexpr int kMaximumSamples = 4;

bool s_IsEngineStarted = false;

// The casts cut the fraction off: 0.75 of 1136 x 641 gives 852 x 480.
DisplaySize Scale(DisplaySize screen, double share)
{
    return {static_cast<int>(screen.width * share), static_cast<int>(screen.height * share)};
}
} // namespace

DisplaySize ChooseRenderingSize(int targetResolution, int deviceGeneration, DisplaySize screen)
{
    switch (targetResolution)
    {
    case 3:
        return Scale(screen, deviceGeneration == kFourthPhoneGeneration   ? 0.6
                             : deviceGeneration == kFirstTabletGeneration ? 0.5
                                                                          : 0.75);
    case 4:
        return Scale(screen, deviceGeneration == kFourthPhoneGeneration   ? 0.8
                             : deviceGeneration == kFirstTabletGeneration ? 0.75
                                                                          : 1.0);
    // The fixed sizes ignore the screen, so the picture's proportions may differ from it.
    case 5:
        return {320, 480};
    case 6:
        return {640, 960};
    case 7:
        return {768, 1024};
    default:
        return screen;
    }
}

bool InitGLESContext()
{
    DisplayManager* displays = DisplayManager::Instance();
    ScreenManager* screen = GetScreenManager();
    if (displays == nullptr || screen == nullptr)
        return false;
    const PlayerSettings* settings = GetPlayerSettings();
    const int targetResolution = settings != nullptr ? settings->GetOptions().targetResolution : 0;
    // Without player settings the buffer formats are left as they are, and the setting counts as
    // 0, which selects the screen's own size.
    if (settings != nullptr)
        displays->SetDisplayBufferSettings(settings->GetOptions().use32BitDisplayBuffer,
                                           settings->GetOptions().use24BitDepthBuffer);
    DisplayConnection& main = displays->GetMainDisplay();
    const DisplaySize size = ChooseRenderingSize(targetResolution, GetDeviceGeneration(), main.MeasureView());
    // A share of a very small view can be cut down to 0, so each side is raised to at least 1.
    screen->SetNativeSize(std::max(1, size.width), std::max(1, size.height));
    return true;
}

bool InitGLESSurface()
{
    DisplayManager* displays = DisplayManager::Instance();
    if (displays == nullptr)
        return false;
    QueryGLESCapabilities();
    SetGraphicsUp(true);
    SetScreenshotOperations({IsScreenshotPending, CaptureScreenshotNow});
    // Registered ahead of the bind below. A framebuffer announced while there is no device is
    // ignored here.
    SetTargetFramebufferListener([](unsigned framebuffer) {
        if (IsGfxDevice())
            GetGfxDevice().SetBackBufferFramebuffer(framebuffer);
    });
    GetVeltoView().RecreateGLESSurface();
    VeltoRenderingSurface& surface = displays->GetMainDisplay().GetSurface();
    surface.allowScreenshot = true;
    BindMainTargetFramebuffer(surface);
    SetTargetViewport(surface);
    return true;
}

// Once the engine has started, a quality setting of 8 gives 4, 2 gives 2, 0 gives 0 and -1 gives
// the fallback.
int GetAntiAliasingSamples(int fallback)
{
    const QualitySettings* quality = GetQualitySettings();
    if (!s_IsEngineStarted || quality == nullptr)
        return fallback;
    const int samples = quality->GetCurrent().antiAliasing;
    return samples < 0 ? fallback : std::min(samples, kMaximumSamples);
}

void FinishGpuWork()
{
    if (IsGfxDevice())
        GetGfxDevice().FinishRendering();
}

void SetEngineStarted(bool isStarted)
{
    s_IsEngineStarted = isStarted;
}

bool IsEngineStarted()
{
    return s_IsEngineStarted;
}
