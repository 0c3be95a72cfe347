// The device the engine runs on: one display with a GL surface and a refresh tick, its input, its clock and its
// folders. The desktop driver shows a window; the replay driver reads its input from a file and steps its clock, so a
// run repeats exactly. One device at a time, made and used on the main thread.
#pragma once

#include "Platform/DeviceServices.h"
#include "Platform/PlatformEvents.h"
#include "Platform/RealtimeClock.h"
#include "Platform/SoundOutput.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct DisplaySize
{
    int width = 0;
    int height = 0;
};

// Rows from the top, three bytes a pixel.
struct RgbImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

class PlatformDevice
{
public:
    virtual ~PlatformDevice() = default;

    // Opens the display with an OpenGL ES 2 context current on this thread and an own framebuffer bound, which the
    // engine draws into. Empty on success, else one plain sentence on what is missing.
    virtual std::string OpenDisplay(const std::string& title) = 0;
    // The rendering size in pixels; the window may show it scaled.
    virtual DisplaySize GetDisplaySize() const = 0;

    // Waits for the next tick of the display: `frameInterval` refreshes of 60 a second.
    virtual void WaitForTick(int frameInterval) = 0;
    virtual void PumpEvents(PlatformEventSink& sink) = 0;
    // Binds the own framebuffer that frames are drawn into.
    virtual void BindFramebuffer() = 0;
    // Fills the own framebuffer with one colour and clears its depth: the frame until something draws over it.
    virtual void ClearFramebuffer(float red, float green, float blue) = 0;
    // Shows what was drawn since the last present.
    virtual void Present() = 0;
    // What the own framebuffer holds now. False when there is no display.
    virtual bool ReadFramebuffer(RgbImage& image) = 0;

    // The text keyboard: while shown, typing and pasting arrive through OnText.
    virtual void ShowTextInput(bool shown) = 0;

    // Real time for the whole engine while the device lives.
    virtual const RealtimeClock& GetClock() const = 0;
    // True for a run that repeats exactly, with no person at the keys.
    virtual bool IsReplay() const = 0;

    // Where the engine's sound goes; it keeps the pace of GetClock.
    virtual SoundOutput& GetSoundOutput() = 0;

    // Notifications and the other services; PumpEvents delivers their answers.
    virtual DeviceServices& GetServices() = 0;
};

// The replay driver when VELTO_REPLAY names a file, else the desktop driver. Empty with `error` set when the replay
// file cannot be read.
std::unique_ptr<PlatformDevice> CreatePlatformDevice(std::string& error);
