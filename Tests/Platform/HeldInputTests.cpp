/*
 * Plays the same story of presses, moves and lost focus to two input drivers, one fed through
 * SDL's event queue and one through lines of text, and checks the exact calls each makes on its
 * event sink. Nothing reaches the sink until PumpEvents, so the whole input is lined up first and
 * then delivered in one go. The sink turns each call it notes into a short text, which lets one
 * ordered list check values and order together.
 */
#include "Platform/Desktop/DesktopDevice.h"
#include "Platform/Replay/ReplayDevice.h"
#include "Tests/Support/OffscreenVideo.h"
#include "Tests/Support/QuietEventSink.h"

#include <gmock/gmock.h>

#include <SDL2/SDL.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
using testing::ElementsAre;

template <typename... Parts>
std::string Line(const Parts&... parts)
{
    std::ostringstream line;
    (line << ... << parts);
    return line.str();
}

// Writes down the touches, keys, mouse buttons and focus that a driver sends.
class HeldSink final : public QuietEventSink
{
public:
    void OnTouch(const TouchEvent& touch) override
    {
        // The phase's number picks its word, so the words must stand in the order of the phase
        // enum's values.
        static const char* const kPhases[] = {"began", "moved", "stationary", "ended", "cancelled"};
        events.push_back(Line(kPhases[static_cast<int>(touch.phase)], ' ', touch.finger, ' ', touch.x, ' ', touch.y));
    }
    void OnKey(int key, bool isDown) override { events.push_back(Line("key ", key, isDown ? " down" : " up")); }
    void OnMouse(const MouseEvent& mouse) override
    {
        // Other mouse kinds leave no entry, which is why the replay's "mouse move" line is missing
        // from its list.
        if (mouse.kind == MouseEventKind::ButtonDown || mouse.kind == MouseEventKind::ButtonUp)
            events.push_back(Line("button ", mouse.button, mouse.kind == MouseEventKind::ButtonDown ? " down" : " up",
                                  " at ", mouse.x, ' ', mouse.y));
    }
    void OnFocus(bool hasFocus) override { events.push_back(hasFocus ? "focus" : "no focus"); }

    std::vector<std::string> events;
};

void Push(SDL_Event event)
{
    // SDL answers 1 when the event was queued, 0 when a filter dropped it and a negative number on
    // failure. The assertion leaves only this helper; the test goes on.
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

SDL_Event Finger(Uint32 type, Uint32 window, SDL_FingerID finger, float x, float y)
{
    SDL_Event event{};
    event.type = type;
    event.tfinger.windowID = window;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Both drivers, on losing the focus, let go of everything held before the focus goes: the mouse's touch (finger 0)
// and each finger still down are cancelled where they were last, then the keys and the other mouse buttons are let
// go. A second loss finds nothing held.
TEST(HeldInputTests, TheDesktopLetsGoOfWhatIsHeldWhereItWasLast)
{
    HoldOffscreenVideo();
    SDL_Window* window = SDL_CreateWindow("held", 0, 0, 200, 400, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    const Uint32 id = SDL_GetWindowID(window);
    DesktopDevice device;

    Push(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 30));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 40;
    motion.motion.y = 60;
    Push(motion);
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 40, 60));
    // SDL gives finger places as fractions of the window: 0.25 of 200 and 0.5 of 400 come out as
    // 50 and 200. Finger 7 is reported as 8, which leaves 0 to the mouse's touch.
    Push(Finger(SDL_FINGERDOWN, id, 7, 0.25f, 0.5f));
    Push(Finger(SDL_FINGERMOTION, id, 7, 0.5f, 0.75f));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_z;
    Push(key);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    Push(focus);

    HeldSink sink;
    device.PumpEvents(sink);
    EXPECT_THAT(sink.events, ElementsAre("began 0 20 30", "moved 0 40 60", "button 1 down at 40 60", "began 8 50 200",
                                         "moved 8 100 300", "key 122 down", "cancelled 0 40 60", "cancelled 8 100 300",
                                         "key 122 up", "button 1 up at 40 60", "no focus", "no focus"));
    SDL_DestroyWindow(window);
}

TEST(HeldInputTests, TheReplayLetsGoOfWhatIsHeldWhereItWasLast)
{
    ReplayDevice replay;
    // Finger 3 ends before the focus goes, so it must not be cancelled. The right button's line
    // has no place of its own, yet it is reported at 40 60, where the mouse was last.
    ASSERT_EQ(replay.Parse("touch began 0 20 30\ntouch moved 0 40 60\nmouse move 40 60\nmouse down right\n"
                           "touch began 8 50 200\ntouch moved 8 100 300\ntouch began 3 1 1\ntouch ended 3 1 1\n"
                           "key down z\nfocus lost\nfocus lost\n",
                           "run"),
              "");
    HeldSink sink;
    replay.PumpEvents(sink);
    EXPECT_THAT(sink.events,
                ElementsAre("began 0 20 30", "moved 0 40 60", "button 1 down at 40 60", "began 8 50 200",
                            "moved 8 100 300", "began 3 1 1", "ended 3 1 1", "key 122 down", "cancelled 0 40 60",
                            "cancelled 8 100 300", "key 122 up", "button 1 up at 40 60", "no focus", "no focus"));
}
} // namespace
