// What a device reports to the engine: touches, keys, typed text, focus, notifications and the wish to quit. Its
// sensors report through their own managers (Platform/Sensors).
// A driver delivers them from PlatformDevice::PumpEvents, on the main thread, between frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

enum class TouchPhase : std::int32_t
{
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Cancelled = 4,
};

// One finger, or the mouse with a button held. Positions are in display pixels with the origin at the top left.
struct TouchEvent
{
    // Stable while the finger is down; a new touch may reuse it after its end.
    std::uint64_t finger = 0;
    TouchPhase phase = TouchPhase::Began;
    float x = 0.0f;
    float y = 0.0f;
    float previousX = 0.0f;
    float previousY = 0.0f;
    // Seconds of real time (the device's clock) when it happened.
    double timestamp = 0.0;
    int tapCount = 1;
};

// Key codes are the engine's: printable keys are their lower-case ASCII code; these are the others a device sends.
namespace DeviceKey
{
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Escape = 27;
constexpr int Delete = 127;
constexpr int UpArrow = 273;
constexpr int DownArrow = 274;
constexpr int RightArrow = 275;
constexpr int LeftArrow = 276;
constexpr int RightControl = 305;
constexpr int LeftControl = 306;
constexpr int RightAlt = 307;
constexpr int LeftAlt = 308;
} // namespace DeviceKey

enum class MouseEventKind
{
    Move,
    ButtonDown,
    ButtonUp,
    Wheel,
};

// A desktop's mouse beside the touch that its left button makes: where the pointer went (display pixels from the top
// left), its other buttons (1 right, 2 middle) and the wheel's turn in notches, positive away from the user.
struct MouseEvent
{
    MouseEventKind kind = MouseEventKind::Move;
    int button = 0;
    float x = 0.0f;
    float y = 0.0f;
    float wheel = 0.0f;
};

// The buttons of a mouse event, as the input manager numbers them after the left one.
namespace MouseButton
{
constexpr int Right = 1;
constexpr int Middle = 2;
} // namespace MouseButton

// A screen beside the device's own, as it connects: the handle that scripts see of it (never 0 or 1) and its size.
struct ScreenEvent
{
    std::uintptr_t handle = 0;
    int width = 0;
    int height = 0;
};

enum class NotificationKind
{
    // A local notification arrived; the body is its text.
    Local,
    // A remote notification arrived; the body is its payload, a JSON object.
    Remote,
    // The push service gave the application a device token; the body is its bytes.
    DeviceToken,
    // Registering with the push service failed; the body is the reason, empty when the device gave none.
    RegistrationError,
};

class PlatformEventSink
{
public:
    virtual ~PlatformEventSink() = default;

    virtual void OnTouch(const TouchEvent& touch) = 0;
    virtual void OnKey(int key, bool isDown) = 0;
    virtual void OnMouse(const MouseEvent&) {}
    // UTF-8; a paste arrives as one text.
    virtual void OnText(std::string_view text) = 0;
    virtual void OnFocus(bool hasFocus) = 0;
    virtual void OnNotification(NotificationKind kind, std::string_view body) = 0;
    // The device was turned: the orientation as the screen manager numbers it, 1 to 4.
    virtual void OnDeviceOrientation(int) {}
    virtual void OnScreenConnected(const ScreenEvent&) {}
    virtual void OnScreenDisconnected(std::uintptr_t) {}
    // The window was hidden away (minimised) or shown again; the focus goes and comes on its own.
    virtual void OnBackground(bool) {}
    // The system is short of memory.
    virtual void OnMemoryWarning() {}
    // A replay asks for a level by its name, as a script's LoadLevel does: a way into any screen for tests.
    virtual void OnLevelRequested(std::string_view) {}
    // A replay asks for the figures that show a leak: memory in use and live objects, written to the log.
    virtual void OnStatisticsRequested() {}
    // Whether web transfers or level loads are under way, which a replay's settle waits out.
    virtual bool IsBusy() { return false; }
    // The window was closed or the replay asked for the end.
    virtual void OnQuitRequested() = 0;
};
