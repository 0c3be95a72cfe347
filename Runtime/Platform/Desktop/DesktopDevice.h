// The device as a desktop window: a portrait window that fits the monitor and, resized, shows the screen scaled whole
// into it between black bars; real time from the system's clock and ticks paced by it. The mouse with its left button
// held and each finger of a touch screen are touches, on the picture where the window shows it; keys, typing and
// pasting, focus and closing the window are passed on. Losing focus ends what is held, so no touch or key stays down.
// Main thread only.
#pragma once

#include "Platform/Desktop/SdlSoundOutput.h"
#include "Platform/Displays/MainDisplay.h"
#include "Platform/HeldInput.h"
#include "Platform/PlatformDevice.h"
#include "Platform/Sensors/AbsentSensors.h"

union SDL_Event;

class DesktopDevice final : public PlatformDevice
{
public:
    std::string OpenDisplay(const std::string& title) override;
    DisplaySize GetDisplaySize() const override { return m_Display.GetSize(); }
    void WaitForTick(int frameInterval) override;
    void PumpEvents(PlatformEventSink& sink) override;
    void BindFramebuffer() override { m_Display.BindFramebuffer(); }
    void ClearFramebuffer(float red, float green, float blue) override { m_Display.Clear(red, green, blue); }
    void Present() override { m_Display.Present(); }
    bool ReadFramebuffer(RgbImage& image) override { return m_Display.ReadFramebuffer(image); }
    void ShowTextInput(bool shown) override;
    const RealtimeClock& GetClock() const override { return m_Clock; }
    bool IsReplay() const override { return false; }
    DeviceServices& GetServices() override { return m_Services; }
    SoundOutput& GetSoundOutput() override { return m_Sound; }

private:
    class SystemClock final : public RealtimeClock
    {
    public:
        double GetSeconds() const override;
    };

    void HandleEvent(const SDL_Event& event, PlatformEventSink& sink);
    void SendMouseTouch(TouchPhase phase, float x, float y, PlatformEventSink& sink);
    // The pointer's movement and its right and middle buttons, at window pixels (x, y).
    void SendMouse(MouseEventKind kind, int button, float x, float y, PlatformEventSink& sink);
    // Window pixels to display pixels.
    void ToDisplay(float& x, float& y) const;

    MainDisplay m_Display;
    SdlSoundOutput m_Sound;
    SystemClock m_Clock;
    double m_NextTick = 0.0;
    float m_MouseX = 0.0f;
    float m_MouseY = 0.0f;
    HeldInput m_Held;
    // A desktop reaches no push service.
    AbsentSensorDevice m_Sensors;
    DeviceServices m_Services{NotificationCenter::PushService::Unavailable, m_Sensors};
};
