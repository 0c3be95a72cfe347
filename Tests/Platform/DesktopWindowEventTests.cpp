/*
 * Queues window and application events through SDL, pumps them once through a device and compares
 * the engine callbacks that come out with an expected sequence. The sink writes a word for each
 * state callback into one list, so a single comparison catches a wrong order, a lost event and a
 * surplus one.
 */
#include "Platform/Desktop/DesktopDevice.h"

#include <gmock/gmock.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

namespace
{
using testing::ElementsAre;

class WindowSink final : public PlatformEventSink
{
public:
    void OnTouch(const TouchEvent&) override {}
    void OnKey(int, bool) override {}
    void OnText(std::string_view) override {}
    void OnFocus(bool hasFocus) override { events.push_back(hasFocus ? "focus" : "no focus"); }
    void OnNotification(NotificationKind, std::string_view) override {}
    void OnQuitRequested() override { events.push_back("quit"); }
    void OnBackground(bool isInBackground) override { events.push_back(isInBackground ? "away" : "back"); }
    void OnMemoryWarning() override { events.push_back("memory"); }

    std::vector<std::string> events;
};

void PushWindowEvent(Uint8 kind)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    SDL_PushEvent(&event);
}

// The system's events as SDL queues them, without a window: what the window's life means to the engine.
TEST(DesktopWindowEventTests, HidingShowingLowMemoryAndClosingReachTheEngine)
{
    // The queue has to be running before the first push.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    DesktopDevice device;
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_Event lowMemory{};
    lowMemory.type = SDL_APP_LOWMEMORY;
    SDL_PushEvent(&lowMemory);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);

    WindowSink sink;
    device.PumpEvents(sink);
    // Losing focus and minimising stay separate: FOCUS_LOST gives "no focus", MINIMIZED gives
    // "away". Touches, keys, text and notifications would leave no word here.
    EXPECT_THAT(sink.events, ElementsAre("no focus", "away", "back", "focus", "memory", "quit"));
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
} // namespace
