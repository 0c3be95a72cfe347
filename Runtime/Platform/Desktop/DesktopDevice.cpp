/*
 * Turns SDL's window events into the touches, mouse events, keys and text that a PlatformEventSink
 * takes, and paces the frames. PumpEvents drains SDL's queue through HandleEvent, then lets the
 * services deliver theirs. Positions pass through ToDisplay before they are stored or sent, so
 * m_MouseX and m_MouseY are in display pixels. Presses and releases are noted in m_Held before the
 * sink hears of them; HandleEvent consults it to drop a mouse press that is already down or a
 * release of one that is not.
 */
#include "Platform/Desktop/DesktopDevice.h"

#include "Core/Time/MonotonicClock.h"

#include <SDL2/SDL.h>

#include <cmath>

namespace
{
// The mouse is one finger; a touch screen's fingers are numbered after it.
constexpr std::uint64_t kMouseFinger = 0;
// A frame interval counts these refreshes: 1 gives ticks 1/60 s apart, 2 gives 1/30 s.
constexpr double kRefreshesPerSecond = 60.0;

// The right and middle buttons; 0 for the others (the left one is a touch).
int ToMouseButton(std::uint8_t button)
{
    return button == SDL_BUTTON_RIGHT ? MouseButton::Right : button == SDL_BUTTON_MIDDLE ? MouseButton::Middle : 0;
}

// Returns 0 for a key without a device code, which HandleEvent drops. SDL's codes for arrows and
// modifiers lie far above 127, so they need cases of their own.
int ToDeviceKey(SDL_Keycode key)
{
    switch (key)
    {
    case SDLK_UP:
        return DeviceKey::UpArrow;
    case SDLK_DOWN:
        return DeviceKey::DownArrow;
    case SDLK_RIGHT:
        return DeviceKey::RightArrow;
    case SDLK_LEFT:
        return DeviceKey::LeftArrow;
    case SDLK_RCTRL:
        return DeviceKey::RightControl;
    case SDLK_LCTRL:
        return DeviceKey::LeftControl;
    case SDLK_RALT:
        return DeviceKey::RightAlt;
    case SDLK_LALT:
        return DeviceKey::LeftAlt;
    default:
        // Printable keys, Backspace, Tab, Return, Escape and Delete have their ASCII codes in both tables.
        return key >= 0 && key < 128 ? static_cast<int>(key) : 0;
    }
}
} // namespace

double DesktopDevice::SystemClock::GetSeconds() const
{
    // Set by the first call, so time counts from about 0 at that call rather than from the system
    // clock's own origin. It is shared by all instances.
    static const double s_Start = GetMonotonicSeconds();
    return GetMonotonicSeconds() - s_Start;
}

std::string DesktopDevice::OpenDisplay(const std::string& title)
{
    // SDL would otherwise also report a finger as a mouse and a mouse as a finger, and one press
    // would reach the sink as two touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    std::string error = m_Display.Open(title, false, {});
    if (error.empty())
        SDL_StopTextInput();
    return error;
}

void DesktopDevice::WaitForTick(int frameInterval)
{
    // An interval of 0 or less counts as 1, so ticks never come faster than the refresh rate.
    const double interval = std::max(1, frameInterval) / kRefreshesPerSecond;
    double now = m_Clock.GetSeconds();
    // After a stall, start counting again rather than running frames to catch up.
    if (m_NextTick == 0.0 || now - m_NextTick > interval)
        m_NextTick = now;
    while (now < m_NextTick)
    {
        // The wait is rounded down to whole milliseconds so that the sleep does not aim past the
        // tick. With 16.7 ms left it asks for 16; the 0.7 ms that remain are under the limit
        // below, and the loop ends without spinning.
        SDL_Delay(static_cast<Uint32>(std::max(0.0, std::floor((m_NextTick - now) * 1000.0))));
        now = m_Clock.GetSeconds();
        if (m_NextTick - now < 0.001)
            break;
    }
    // Counted from the planned tick and not from now, so a frame that starts slightly late or
    // early does not shift those after it.
    m_NextTick += interval;
}

void DesktopDevice::PumpEvents(PlatformEventSink& sink)
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        HandleEvent(event, sink);
    m_Services.DeliverEvents(sink);
}

void DesktopDevice::ShowTextInput(bool shown)
{
    if (shown)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void DesktopDevice::ToDisplay(float& x, float& y) const
{
    m_Display.WindowToInterface(x, y);
}

// Sends one step of the left button's touch. The previous position comes from m_MouseX and
// m_MouseY, so it must be read before they are overwritten; a touch that begins has no earlier
// position and repeats its own.
void DesktopDevice::SendMouseTouch(TouchPhase phase, float x, float y, PlatformEventSink& sink)
{
    ToDisplay(x, y);
    TouchEvent touch;
    touch.finger = kMouseFinger;
    touch.phase = phase;
    touch.x = x;
    touch.y = y;
    touch.previousX = phase == TouchPhase::Began ? x : m_MouseX;
    touch.previousY = phase == TouchPhase::Began ? y : m_MouseY;
    touch.timestamp = m_Clock.GetSeconds();
    m_MouseX = x;
    m_MouseY = y;
    m_Held.NoteTouch(touch);
    sink.OnTouch(touch);
}

void DesktopDevice::SendMouse(MouseEventKind kind, int button, float x, float y, PlatformEventSink& sink)
{
    ToDisplay(x, y);
    m_MouseX = x;
    m_MouseY = y;
    // Only presses and releases change what is held. A plain move comes with button 0, which is no
    // button.
    if (kind == MouseEventKind::ButtonDown || kind == MouseEventKind::ButtonUp)
        m_Held.NoteMouseButton(button, kind == MouseEventKind::ButtonDown);
    sink.OnMouse({.kind = kind, .button = button, .x = x, .y = y});
}

void DesktopDevice::HandleEvent(const SDL_Event& event, PlatformEventSink& sink)
{
    switch (event.type)
    {
    case SDL_QUIT:
        sink.OnQuitRequested();
        break;
    case SDL_APP_LOWMEMORY:
        sink.OnMemoryWarning();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        {
            // What is held is ended first, at the last known pointer position, so that the sink
            // gets the releases before it learns that the focus is gone. A button released later
            // finds nothing held and is ignored.
            m_Held.Release(sink, m_Clock.GetSeconds(), m_MouseX, m_MouseY);
            sink.OnFocus(false);
        }
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        {
            sink.OnFocus(true);
        }
        else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED)
        {
            sink.OnBackground(true);
        }
        else if (event.window.event == SDL_WINDOWEVENT_RESTORED)
        {
            sink.OnBackground(false);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && !m_Held.IsFingerDown(kMouseFinger))
        {
            SendMouseTouch(TouchPhase::Began, static_cast<float>(event.button.x), static_cast<float>(event.button.y),
                           sink);
        }
        else if (const int button = ToMouseButton(event.button.button);
                 button != 0 && !m_Held.IsMouseButtonDown(button))
        {
            SendMouse(MouseEventKind::ButtonDown, button, static_cast<float>(event.button.x),
                      static_cast<float>(event.button.y), sink);
        }
        break;
    case SDL_MOUSEMOTION:
        // While the left button is held, movement belongs to its touch and goes out as Moved;
        // otherwise it is plain pointer movement.
        if (m_Held.IsFingerDown(kMouseFinger))
            SendMouseTouch(TouchPhase::Moved, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y),
                           sink);
        else
            SendMouse(MouseEventKind::Move, 0, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y),
                      sink);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && m_Held.IsFingerDown(kMouseFinger))
        {
            SendMouseTouch(TouchPhase::Ended, static_cast<float>(event.button.x), static_cast<float>(event.button.y),
                           sink);
        }
        else if (const int button = ToMouseButton(event.button.button); button != 0 && m_Held.IsMouseButtonDown(button))
        {
            SendMouse(MouseEventKind::ButtonUp, button, static_cast<float>(event.button.x),
                      static_cast<float>(event.button.y), sink);
        }
        break;
    case SDL_MOUSEWHEEL: {
        // A flipped wheel, as with natural scrolling, reports its values negated; turning them
        // back gives the same sign for the same turn of the wheel. The precise value keeps
        // fractions of a notch.
        const float notches =
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY : event.wheel.preciseY;
        sink.OnMouse({.kind = MouseEventKind::Wheel, .x = m_MouseX, .y = m_MouseY, .wheel = notches});
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        TouchEvent touch;
        // SDL may number a finger 0, which is the mouse's number here; adding 1 keeps the two
        // apart.
        touch.finger = static_cast<std::uint64_t>(event.tfinger.fingerId) + 1;
        touch.phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                      : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                   : TouchPhase::Moved;
        // Fingers arrive as shares of the window.
        int windowWidth = 0;
        int windowHeight = 0;
        // The shares are scaled by the window's size in the units mouse positions use, so
        // ToDisplay serves both: 0.5 across a window 800 wide is 400.
        SDL_Window* window = SDL_GetWindowFromID(event.tfinger.windowID);
        if (window != nullptr)
            SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        touch.x = event.tfinger.x * static_cast<float>(windowWidth);
        touch.y = event.tfinger.y * static_cast<float>(windowHeight);
        // SDL gives the movement since the last event, so the earlier point is the current one
        // less that. It is taken in window units, before ToDisplay changes touch.x and touch.y,
        // and then mapped the same way.
        touch.previousX = touch.x - event.tfinger.dx * static_cast<float>(windowWidth);
        touch.previousY = touch.y - event.tfinger.dy * static_cast<float>(windowHeight);
        ToDisplay(touch.x, touch.y);
        ToDisplay(touch.previousX, touch.previousY);
        touch.timestamp = m_Clock.GetSeconds();
        m_Held.NoteTouch(touch);
        sink.OnTouch(touch);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool isDown = event.type == SDL_KEYDOWN;
        // SDL sends no text for Ctrl+V, so the paste is made here, and only while text input is
        // on. It comes before the check for repeats, so holding the keys pastes again. The V key
        // itself is still passed on below.
        if (isDown && event.key.keysym.sym == SDLK_v && (event.key.keysym.mod & KMOD_CTRL) != 0 &&
            SDL_IsTextInputActive() && SDL_HasClipboardText())
        {
            char* text = SDL_GetClipboardText();
            sink.OnText(text);
            SDL_free(text);
        }
        const int key = ToDeviceKey(event.key.keysym.sym);
        // The system repeats a key that is held; dropping the repeats leaves the sink one press
        // for each time the key goes down.
        if (key == 0 || event.key.repeat != 0)
            break;
        m_Held.NoteKey(key, isDown);
        sink.OnKey(key, isDown);
        break;
    }
    case SDL_TEXTINPUT:
        sink.OnText(event.text.text);
        break;
    default:
        break;
    }
}
