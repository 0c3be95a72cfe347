#include "Player/PlayerShell.h"

#include "Assets/Cache/CacheFiles.h"
#include "Assets/Loading/PreloadManager.h"
#include "Audio/AudioManager.h"
#include "Core/Files/ApplicationPaths.h"
#include "Core/Files/SystemFolders.h"
#include "Core/Log/Console.h"
#include "Core/Log/Log.h"
#include "Core/Memory/MemoryManager.h"
#include "Core/Text/Format.h"
#include "Input/InputManager.h"
#include "Input/KeyNames.h"
#include "Input/SensorRecords.h"
#include "Input/TextKeyboard.h"
#include "Media/CaptureSession.h"
#include "Media/MoviePlayerContext.h"
#include "Objects/Application/ApplicationRequests.h"
#include "Objects/ObjectRegistry.h"
#include "Objects/Settings/BuildSettings.h"
#include "Platform/Displays/DisplayManager.h"
#include "Platform/Displays/SplashScreen.h"
#include "Platform/ExternalAddress.h"
#include "Platform/Notifications/NotificationService.h"
#include "Platform/PlayerPreferences.h"
#include "Platform/RealtimeClock.h"
#include "Player/DamagedData.h"
#include "Player/DisplayCameras.h"
#include "Player/GraphicsStartup.h"
#include "Player/LevelLoading.h"
#include "Player/MouseFromTouches.h"
#include "Player/NotificationReception.h"
#include "Player/PlayerStartup.h"
#include "Player/ScreenshotCapture.h"
#include "Player/VeltoView.h"
#include "Scripting/PluginMessageQueue.h"
#include "Scripting/ScriptingDisplays.h"
#include "Scripting/ScriptingRuntime.h"
#include "Services/Sensors/LocationServiceDelegate.h"
#include "Services/Sensors/MotionManagerDriver.h"
#include "Web/WebRequestPump.h"
#include "WebView/WebViewRegistry.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include <unistd.h>

namespace
{
constexpr int kRefreshRate = 60;
constexpr int kDefaultFrameRate = 30;
constexpr float kFrameColor[3] = {0.0f, 0.0f, 0.0f};
constexpr int kNoActivityIndicator = -1;
// The game's message dialog, found by its object's name on every menu screen, and its handler that shows a text.
constexpr const char* kUnopenedAddressReceiver = "Dialog";
constexpr const char* kUnopenedAddressMethod = "OnAddressNotOpened";
PlatformDevice* s_Device = nullptr;
ScreenOrientation s_ForcedOrientation = ScreenOrientation::Unknown;

void PrintShellLine(const char* line)
{
    std::puts(line);
    std::fflush(stdout);
}

bool IsAutoRotating()
{
    const ScreenManager* screen = GetScreenManager();
    return screen != nullptr && screen->GetRequestedOrientation() == ScreenOrientation::AutoRotation;
}

// A user folder that cannot be written loses whatever is saved in it: said once at start, with the system's reason.
// Downloads kept away from the user's cache folder are named, since that is where one would look for them.
void ReportUnwritableUserFolders()
{
    for (const std::string& fault : MakeUserFoldersPrivate())
        LogError("The user folder " + fault + " cannot be made readable by its owner alone");
    const std::string cacheRoot = GetCachingRoot();
    bool isCacheElsewhere = !cacheRoot.empty() && cacheRoot != GetUserCachingRoot();
    for (const std::string& folder : {GetPreferencesDirectory(), GetDocumentsDirectory(), GetCachesDirectory()})
    {
        const std::string fault = FindFolderWriteFault(folder);
        if (fault.empty())
            continue;
        if (folder == GetCachesDirectory() && isCacheElsewhere)
        {
            LogError("The user folder " + folder + " cannot be written (" + fault + "): downloads are kept in " +
                     cacheRoot + " instead");
            isCacheElsewhere = false;
        }
        else
        {
            LogError("The user folder " + folder + " cannot be written (" + fault +
                     "): nothing the game saves there will be kept");
        }
    }
    // The user's cache folder itself is fine, but a file stands where the cache's folder, or its own in it, would be.
    if (isCacheElsewhere)
        LogError("The cache folder " + FindCacheFolderTakenByFile() + " is a file: downloads are kept in " + cacheRoot +
                 " instead");
}
} // namespace

int GetFrameIntervalForTargetFrameRate(int targetFrameRate)
{
    const int rate = targetFrameRate <= 0 ? kDefaultFrameRate : std::min(targetFrameRate, kRefreshRate);
    return std::max(1, static_cast<int>(static_cast<double>(kRefreshRate) / rate));
}

void SetForcedOrientation(ScreenOrientation orientation)
{
    s_ForcedOrientation = orientation;
}

ScreenOrientation GetCurrentOrientation()
{
    return GetContentOrientation();
}

namespace
{
// A full-screen movie pauses the player as the system does, and lays the interface out as it turns.
class ShellMovieHost final : public MovieHost
{
public:
    void SetEnginePaused(bool isPaused) override
    {
        SetPlayerPause(isPaused ? PlayerPause::BySystem : PlayerPause::Running);
    }
    void SetCurrentOrientation(ScreenOrientation orientation) override { SetForcedOrientation(orientation); }
};
ShellMovieHost s_MovieHost;
} // namespace

int PlayerShell::Run(const std::string& bundlePath)
{
    PrintShellLine("-> applicationDidFinishLaunching()");
    std::string error;
    m_Device = CreatePlatformDevice(error);
    if (m_Device == nullptr)
    {
        PrintConsole("%s\n", error.c_str());
        return 1;
    }
    SetRealtimeClock(&m_Device->GetClock());
    SetNotificationService(&m_Device->GetServices().notifications);
    SetSocialService(&m_Device->GetServices().social);
    SetSensorDevice(&m_Device->GetServices().sensors);
    SetMovieHost(&s_MovieHost);
    s_Device = m_Device.get();
    TextKeyboard::SetShowCallback([](bool isShown) {
        if (s_Device != nullptr)
            s_Device->ShowTextInput(isShown);
    });
    error = m_Device->OpenDisplay("Morik");
    if (!error.empty())
    {
        PrintConsole("The game cannot start: %s.\n", error.c_str());
        PrintConsole("   gfx device intialization failed\n");
        return 1;
    }
    ShowSplash();
    GetVeltoView().SetFrameStep([this] { RunFrame(); });

    ReportUnwritableUserFolders();
    OpenPlayerPreferences();
    PlayerStartup(bundlePath, m_Device->GetDisplaySize());
    // The scripts hear of every screen from now on.
    DisplayManager::Instance()->SetDisplayListListener(RecreateManagedDisplays);
    DisplayManager::Instance()->SetDisconnectListener(ReleaseCamerasOfDisplay);
    DisplayManager::Instance()->UpdateDisplayListInVelto();
    SyncOrientation(m_DeviceOrientation);
    if (AudioManager* audio = GetAudioManager())
        audio->StartOutput(m_Device->GetSoundOutput());
    LoadFirstLevelAndStartStats();
    m_IsEngineStarted = true;
    SetEngineStarted(true);
    StartFirstFrame();

    while (!m_HasQuit)
    {
        m_Device->WaitForTick(m_FrameInterval);
        m_Device->PumpEvents(*this);
        if (m_HasQuit)
            break;
        if (m_IsClosing)
        {
            PrintShellLine("-> applicationWillTerminate()");
            PlayerCleanup(true, true);
            break;
        }
        Tick();
    }
    if (AudioManager* audio = GetAudioManager())
        audio->StopOutput();
    m_Device->GetSoundOutput().Stop();
    WaitForScreenshotWriter();
    StopLocationServices();
    StopMotionUpdates();
    SetSensorDevice(nullptr);
    if (DisplayManager* displays = DisplayManager::Instance())
    {
        displays->SetDisplayListListener(nullptr);
        displays->SetDisconnectListener(nullptr);
    }
    GetVeltoView().SetFrameStep(nullptr);
    SetEngineStarted(false);
    ClosePlayerPreferences();
    TextKeyboard::SetShowCallback(nullptr);
    s_Device = nullptr;
    SetNotificationService(nullptr);
    SetSocialService(nullptr);
    SetRealtimeClock(nullptr);
    m_Device.reset();
    return m_ExitCode;
}

void PlayerShell::StartFirstFrame()
{
    HideActivityIndicator();
    HideSplashScreen();
    SyncOrientation(m_CurrentOrientation);
    GetVeltoView().RecreateGLESSurface();
    m_Device->BindFramebuffer();
    RunFrame();
    m_SeenTargetFrameRate = GetApplicationRequests().GetTargetFrameRate();
    m_FrameInterval = GetFrameIntervalForTargetFrameRate(m_SeenTargetFrameRate);
}

bool PlayerShell::Tick()
{
    if (m_IsInactive)
        return false;
    m_Device->BindFramebuffer();
    StepOrientation();
    GetVeltoView().RecreateGLESSurfaceIfNeeded();
    m_Device->BindFramebuffer();
    TextKeyboard::ReleaseDestroyed();
    UpdateDeviceSensors();
    RunFrame();
    if (m_HasQuit)
        return true;
    // The run loop's turn: a movie begun in the frame comes up now, and camera frames for the main queue arrive.
    MoviePlayerContext::RunLoopTurn();
    CaptureSession::DeliverMainQueueFrames();
    m_Device->BindFramebuffer();
    if (MoviePlayerContext::TickPresentedMovie())
        PresentMainDisplay();
    DisplayManager::Instance()->PresentAllButMain();
    m_Device->BindFramebuffer();
    UpdateFrameInterval();
    return false;
}

void PlayerShell::UpdateDeviceSensors()
{
    if (GetPlayerPause() != PlayerPause::Running)
        return;
    ReadDeviceMotion();
    GetTouchTable().AdvanceFrame();
    EmulateMouseFromTouches();
}

void PlayerShell::RunFrame()
{
    if (m_HasQuit)
        return;
    const bool isRunning = GetPlayerPause() == PlayerPause::Running;
    // Until the rendering device draws the cameras, a frame is the cleared surface.
    if (isRunning)
        ClearFrame();
    if (PlayerLoopStep())
    {
        m_HasQuit = true;
        return;
    }
    // A file of the game's data that did not open leaves a screen without its objects: the game ends in order.
    if (const std::optional<std::string> fault = TakeDamagedDataLine())
    {
        PlayerCleanup(true, true);
        PrintConsole("The game cannot go on: %s\n", fault->c_str());
        m_HasQuit = true;
        m_ExitCode = 1;
        return;
    }
    // The frame presented itself at its end.
    OpenRequestedAddress();
}

void PlayerShell::OnLevelRequested(std::string_view name)
{
    LoadLevelAsync(name, BuildSettings::kNoLevel, LevelLoadMode::Replace, false);
}

namespace
{
// The process's resident bytes, as the system counts them; 0 where it cannot be read.
long long ResidentBytes()
{
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr)
        return 0;
    long long pages = 0;
    long long resident = 0;
    const bool read = std::fscanf(file, "%lld %lld", &pages, &resident) == 2;
    std::fclose(file);
    return read ? resident * sysconf(_SC_PAGESIZE) : 0;
}
} // namespace

bool PlayerShell::IsBusy()
{
    return WebRequestPump::GetRunningTransferCount() > 0 || GetPreloadManager().IsBusy();
}

// One line that a soak test compares run after run; the managed heap is measured after a full collection.
void PlayerShell::OnStatisticsRequested()
{
    const int objects = FindObjectsOfClass(ClassID::Object, nullptr);
    const std::size_t engineBytes = MemoryManager::GetTotalAllocatedMemory();
    const long long managedBytes = IsMonoRuntimeRunning() ? CollectAndMeasureManagedHeap() : 0;
    LogInfo(Format("Replay statistics: %d live objects, %zu engine bytes, %lld managed bytes, %lld resident bytes",
                   objects, engineBytes, managedBytes, ResidentBytes()));
}

// An address that scripts asked to open goes to the system; a replay, with nobody to see a browser, only logs it. One
// that nothing on the computer opened is told to the player in the game's dialog, as a phone's system tells of a mail
// with no mail account set up.
void PlayerShell::OpenRequestedAddress()
{
    for (const std::string& unopened : TakeUnopenedAddresses())
    {
        const std::string text = DescribeUnopenedAddress(unopened);
        LogWarning("Nothing opened " + unopened + ": " + text);
        QueuePluginMessage(kUnopenedAddressReceiver, kUnopenedAddressMethod, text.c_str());
    }
    const std::optional<std::string> address = GetApplicationRequests().TakeURLToOpen();
    if (!address)
        return;
    if (m_Device->IsReplay())
        LogInfo(
            (IsExternallyOpenable(*address) ? "The system would open " : "Only web and mail addresses are opened: ") +
            *address);
    else
        OpenURLExternally(*address);
}

void PlayerShell::UpdateFrameInterval()
{
    const int rate = GetApplicationRequests().GetTargetFrameRate();
    if (rate == m_SeenTargetFrameRate)
        return;
    m_SeenTargetFrameRate = rate;
    m_FrameInterval = GetDisplayLinkFrameInterval(rate);
}

void PlayerShell::StepOrientation()
{
    ScreenManager* screen = GetScreenManager();
    if (screen == nullptr)
        return;
    const ScreenOrientation requested = screen->GetRequestedOrientation();
    if (requested == ScreenOrientation::AutoRotation && screen->TakeOrientationSettingsChanged() &&
        m_DeviceOrientation != m_CurrentOrientation && screen->IsOrientationAllowed(RotationBit(m_DeviceOrientation)))
        ApplyOrientation(m_DeviceOrientation);
    if (s_ForcedOrientation != ScreenOrientation::Unknown)
    {
        const ScreenOrientation forced = std::exchange(s_ForcedOrientation, ScreenOrientation::Unknown);
        if (forced != m_CurrentOrientation)
            ApplyOrientation(forced);
        return;
    }
    if (requested != ScreenOrientation::AutoRotation && requested != ScreenOrientation::Unknown &&
        requested != m_CurrentOrientation)
        ApplyOrientation(requested);
}

void PlayerShell::ApplyOrientation(ScreenOrientation orientation)
{
    if (m_IsEngineStarted)
        FinishGpuWork();
    TextKeyboard::StartReorientation();
    VeltoView& view = GetVeltoView();
    view.WillRotateTo(orientation);
    if (DisplayManager* displays = DisplayManager::Instance())
        displays->GetMainDisplay().ApplyOrientationTransform(orientation);
    view.LayoutSubviews();
    view.DidRotate();
    TextKeyboard::FinishReorientation();
    m_CurrentOrientation = StatusBarOrientationFor(orientation);
    SetContentOrientation(m_CurrentOrientation);
}

void PlayerShell::SyncOrientation(ScreenOrientation orientation)
{
    m_CurrentOrientation = orientation;
    SetContentOrientation(orientation);
    if (ScreenManager* screen = GetScreenManager())
        screen->SetScreenOrientation(orientation);
    ApplyOrientation(orientation);
}

void PlayerShell::ShowSplash()
{
    ShowSplashScreen(GetBundlePath());
    // The game names no loading indicator: it has no property list.
    ShowActivityIndicator(kNoActivityIndicator);
}

void PlayerShell::ClearFrame()
{
    m_Device->ClearFramebuffer(kFrameColor[0], kFrameColor[1], kFrameColor[2]);
}

void PlayerShell::OnTouch(const TouchEvent& touch)
{
    // A movie that a touch cancels takes the touch that ends it.
    if (touch.phase == TouchPhase::Ended && MoviePlayerContext::TouchEndedInWindow())
        return;
    // A web view over the game keeps the fingers that went down on it.
    if (WebViewRegistry::OfferTouch(touch))
        return;
    const bool isEnd = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled;
    m_HeldFingers.NoteTouch(touch);
    // Positions are pixels of the picture as the screen manager lays it out.
    const ScreenManager* screen = GetScreenManager();
    const float screenHeight =
        static_cast<float>(screen != nullptr ? screen->GetHeight() : m_Device->GetDisplaySize().height);
    // A touch that ends is still part of its own callback's set.
    const std::span<const std::uint64_t> down = m_HeldFingers.GetFingers();
    std::vector<std::uint64_t> held(down.begin(), down.end());
    if (isEnd)
        held.push_back(touch.finger);
    GetTouchTable().RecordTouch(touch, held, screenHeight);
}

void PlayerShell::OnKey(int key, bool isDown)
{
    if (InputManager* input = GetInputManager())
        input->SetKeyState(key, isDown);
    if (isDown)
        TextKeyboard::ReceiveKey(key);
}

// The mouse beside the touches: its position (from the bottom left, as touches are) and movement, its right and
// middle buttons and its wheel. While a finger or the left button is down, the touches set the position again.
void PlayerShell::OnMouse(const MouseEvent& mouse)
{
    InputManager* input = GetInputManager();
    if (input == nullptr)
        return;
    InputManager::MouseDelta delta = input->GetMouseDelta();
    switch (mouse.kind)
    {
    case MouseEventKind::Move: {
        const ScreenManager* screen = GetScreenManager();
        const float screenHeight =
            static_cast<float>(screen != nullptr ? screen->GetHeight() : m_Device->GetDisplaySize().height);
        const InputManager::MousePosition from = input->GetMousePosition();
        const InputManager::MousePosition to{mouse.x, screenHeight - mouse.y};
        delta.x += to.x - from.x;
        delta.y += to.y - from.y;
        input->SetMousePosition(to);
        input->SetMouseDelta(delta);
        break;
    }
    case MouseEventKind::ButtonDown:
    case MouseEventKind::ButtonUp:
        input->SetKeyState(kFirstMouseButton + mouse.button, mouse.kind == MouseEventKind::ButtonDown);
        break;
    case MouseEventKind::Wheel:
        if (WebViewRegistry::OfferWheel(mouse.x, mouse.y, mouse.wheel))
            break;
        delta.wheel += mouse.wheel;
        input->SetMouseDelta(delta);
        break;
    }
}

void PlayerShell::OnText(std::string_view text)
{
    TextKeyboard::ReceiveText(text);
}

void PlayerShell::OnFocus(bool hasFocus)
{
    if (!hasFocus)
    {
        PrintShellLine("-> applicationWillResignActive()");
        StopCurrentMovie();
        SetPlayerPause(PlayerPause::BySystem);
        SavePlayerPreferences();
        m_IsInactive = true;
        SetApplicationInactive(true);
        return;
    }
    PrintShellLine("-> applicationDidBecomeActive()");
    if (m_IsInactive)
    {
        SetPlayerPause(PlayerPause::Running);
        SavePlayerPreferences();
    }
    m_IsInactive = false;
    SetApplicationInactive(false);
}

void PlayerShell::OnNotification(NotificationKind kind, std::string_view body)
{
    ReceiveNotification(kind, body);
}

void PlayerShell::OnQuitRequested()
{
    m_IsClosing = true;
}

void PlayerShell::OnDeviceOrientation(int orientation)
{
    if (orientation < 1 || orientation > 4)
        return;
    m_DeviceOrientation = static_cast<ScreenOrientation>(orientation);
    // The interface follows the device only where automatic rotation allows that orientation.
    const ScreenManager* screen = GetScreenManager();
    if (m_IsEngineStarted && IsAutoRotating() && m_DeviceOrientation != m_CurrentOrientation &&
        screen->IsOrientationAllowed(RotationBit(m_DeviceOrientation)))
        ApplyOrientation(m_DeviceOrientation);
}

void PlayerShell::OnBackground(bool isInBackground)
{
    // Only a change counts: a window restored from a maximised size was never away.
    if (isInBackground == m_IsInBackground)
        return;
    m_IsInBackground = isInBackground;
    if (isInBackground)
    {
        PrintShellLine("-> applicationDidEnterBackground()");
        return;
    }
    PrintShellLine("-> applicationWillEnterForeground()");
    GetVeltoView().RecreateGLESSurfaceIfNeeded();
}

void PlayerShell::OnMemoryWarning()
{
    // Nothing is released.
    PrintShellLine("WARNING -> applicationDidReceiveMemoryWarning()");
}

void PlayerShell::OnScreenConnected(const ScreenEvent& screen)
{
    if (DisplayManager* displays = DisplayManager::Instance())
        displays->ScreenDidConnect({screen.handle, {screen.width, screen.height}});
}

void PlayerShell::OnScreenDisconnected(std::uintptr_t handle)
{
    if (DisplayManager* displays = DisplayManager::Instance())
        displays->ScreenDidDisconnect(handle);
}
