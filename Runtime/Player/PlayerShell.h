// The application controller: opens the device's display and shows the splash, starts the player, then drives one
// engine frame per display tick until the window closes or scripts quit. Focus loss pauses the player as the system's
// pause; regaining it resumes. It receives the device's events and keeps the touch table and the text typed for the
// keyboard. Main thread only.
#pragma once

#include "Input/TouchTable.h"
#include "Platform/HeldInput.h"
#include "Platform/PlatformDevice.h"
#include "Platform/ScreenManager.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PlayerShell final : public PlatformEventSink
{
public:
    // The exit code of the process: 0 after a quit, 1 when the display could not be opened. Start-up failures of
    // the engine end the process from inside.
    int Run(const std::string& bundlePath);

    void OnTouch(const TouchEvent& touch) override;
    void OnKey(int key, bool isDown) override;
    void OnMouse(const MouseEvent& mouse) override;
    void OnText(std::string_view text) override;
    void OnFocus(bool hasFocus) override;
    void OnNotification(NotificationKind kind, std::string_view body) override;
    void OnQuitRequested() override;
    void OnDeviceOrientation(int orientation) override;
    void OnScreenConnected(const ScreenEvent& screen) override;
    void OnScreenDisconnected(std::uintptr_t handle) override;
    void OnBackground(bool isInBackground) override;
    void OnMemoryWarning() override;
    void OnLevelRequested(std::string_view name) override;
    void OnStatisticsRequested() override;
    bool IsBusy() override;

private:
    // The engine's part of one display tick.
    bool Tick();
    // While the player runs: the motion sensors are read and the touch table advances, which makes the mouse.
    void UpdateDeviceSensors();
    // One frame of the player, presented by the device's present unless a surface rebuild suppresses it. Remembers a
    // quit that it carried out.
    void RunFrame();
    void ShowSplash();
    void ClearFrame();
    // The first frame, after the first level is loaded.
    void StartFirstFrame();
    // Once per tick: follows the device when the interface may turn, else what the engine asks for.
    void StepOrientation();
    void ApplyOrientation(ScreenOrientation orientation);
    void SyncOrientation(ScreenOrientation orientation);
    void UpdateFrameInterval();
    void OpenRequestedAddress();

    std::unique_ptr<PlatformDevice> m_Device;
    // The fingers down that reached the touch table (a web view or a movie may keep some).
    HeldInput m_HeldFingers;
    bool m_IsInactive = false;
    bool m_IsClosing = false;
    bool m_IsEngineStarted = false;
    bool m_HasQuit = false;
    // What Run answers: 1 once damaged game data ended the game.
    int m_ExitCode = 0;
    bool m_IsInBackground = false;
    int m_FrameInterval = 2;
    int m_SeenTargetFrameRate = -1;
    // The orientation the interface is laid out for, the one the device was last turned to, and one forced for a
    // single tick (0 = none).
    ScreenOrientation m_CurrentOrientation = ScreenOrientation::Unknown;
    ScreenOrientation m_DeviceOrientation = ScreenOrientation::Portrait;
};

// Asks the shell to lay the interface out in `orientation` at its next tick, once; a full-screen movie does.
void SetForcedOrientation(ScreenOrientation orientation);
ScreenOrientation GetCurrentOrientation();

// The frame interval of the display tick: 60 divided by the target frame rate in 1..60, where none set means 30.
int GetFrameIntervalForTargetFrameRate(int targetFrameRate);
