#include "Player/PlayerShell.h"

#include "Audio/AudioManager.h"
#include "Core/Log/Console.h"
#include "Input/InputManager.h"
#include "Input/TextKeyboard.h"
#include "Objects/Application/ApplicationRequests.h"
#include "Platform/Notifications/NotificationService.h"
#include "Platform/PlayerPreferences.h"
#include "Platform/RealtimeClock.h"
#include "Player/NotificationReception.h"
#include "Player/PlayerStartup.h"

#include <algorithm>
#include <cstdio>

namespace
{
constexpr int kRefreshRate = 60;
constexpr int kDefaultFrameRate = 30;
constexpr float kSplashColor[3] = {0.11f, 0.09f, 0.20f};
constexpr float kFrameColor[3] = {0.0f, 0.0f, 0.0f};
PlatformDevice* s_Device = nullptr;

void PrintShellLine(const char* line)
{
    std::puts(line);
    std::fflush(stdout);
}
} // namespace

int GetFrameIntervalForTargetFrameRate(int targetFrameRate)
{
    const int rate = targetFrameRate <= 0 ? kDefaultFrameRate : std::min(targetFrameRate, kRefreshRate);
    return std::max(1, static_cast<int>(static_cast<double>(kRefreshRate) / rate));
}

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

    OpenPlayerPreferences();
    PlayerStartup(bundlePath, m_Device->GetDisplaySize());
    if (AudioManager* audio = GetAudioManager())
        audio->StartOutput(m_Device->GetSoundOutput());
    GetTouchTable().Reset();
    LoadFirstLevelAndStartStats();
    m_IsEngineStarted = true;

    bool hasQuit = Tick();
    while (!hasQuit)
    {
        // Scripts may set another frame rate in any frame.
        m_Device->WaitForTick(GetFrameIntervalForTargetFrameRate(GetApplicationRequests().GetTargetFrameRate()));
        m_Device->PumpEvents(*this);
        if (m_IsClosing)
        {
            PrintShellLine("-> applicationWillTerminate()");
            PlayerCleanup(true, true);
            break;
        }
        hasQuit = Tick();
    }
    if (AudioManager* audio = GetAudioManager())
        audio->StopOutput();
    m_Device->GetSoundOutput().Stop();
    ClosePlayerPreferences();
    TextKeyboard::SetShowCallback(nullptr);
    s_Device = nullptr;
    SetNotificationService(nullptr);
    SetSocialService(nullptr);
    SetRealtimeClock(nullptr);
    m_Device.reset();
    return 0;
}

bool PlayerShell::Tick()
{
    if (m_IsInactive)
        return false;
    m_Device->BindFramebuffer();
    TextKeyboard::ReleaseDestroyed();
    if (GetPlayerPause() == PlayerPause::Running)
    {
        GetTouchTable().AdvanceFrame();
        if (InputManager* input = GetInputManager())
            m_Mouse.Update(GetTouchTable(), *input);
    }
    // Until the rendering device draws the cameras, a frame is the cleared surface.
    ClearFrame();
    if (PlayerLoopStep())
        return true;
    m_Device->Present();
    return false;
}

void PlayerShell::ShowSplash()
{
    m_Device->BindFramebuffer();
    m_Device->ClearFramebuffer(kSplashColor[0], kSplashColor[1], kSplashColor[2]);
    m_Device->Present();
}

void PlayerShell::ClearFrame()
{
    m_Device->ClearFramebuffer(kFrameColor[0], kFrameColor[1], kFrameColor[2]);
}

void PlayerShell::OnTouch(const TouchEvent& touch)
{
    const bool isEnd = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled;
    if (touch.phase == TouchPhase::Began)
        m_HeldFingers.push_back(touch.finger);
    else if (isEnd)
        std::erase(m_HeldFingers, touch.finger);
    const float screenHeight = static_cast<float>(m_Device->GetDisplaySize().height);
    // A touch that ends is still part of its own callback's set.
    std::vector<std::uint64_t> held = m_HeldFingers;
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

void PlayerShell::OnText(std::string_view text)
{
    TextKeyboard::ReceiveText(text);
}

void PlayerShell::OnFocus(bool hasFocus)
{
    if (!hasFocus)
    {
        PrintShellLine("-> applicationWillResignActive()");
        SetPlayerPause(PlayerPause::BySystem);
        SavePlayerPreferences();
        m_IsInactive = true;
        return;
    }
    PrintShellLine("-> applicationDidBecomeActive()");
    if (m_IsInactive)
    {
        SetPlayerPause(PlayerPause::Running);
        SavePlayerPreferences();
    }
    m_IsInactive = false;
}

void PlayerShell::OnSensor(const SensorEvent&) {}

void PlayerShell::OnNotification(NotificationKind kind, std::string_view body)
{
    ReceiveNotification(kind, body);
}

void PlayerShell::OnQuitRequested()
{
    m_IsClosing = true;
}
