#include "Platform/Desktop/SdlDisplay.h"

#include "Core/Log/Console.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace
{
constexpr int kPortraitWidth = 9;
constexpr int kPortraitHeight = 16;

// The window's share of the monitor's usable height.
constexpr float kWindowShareOfMonitor = 0.9f;

DisplaySize FitPortrait(int usableHeight)
{
    const int height = std::max(kPortraitHeight, static_cast<int>(usableHeight * kWindowShareOfMonitor));
    return {height * kPortraitWidth / kPortraitHeight, height};
}

// Why no display took the window: none is named, or the one named did not answer.
std::string NoDisplayReason()
{
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"})
    {
        const char* name = std::getenv(variable);
        if (name != nullptr && name[0] != '\0')
            return std::string("the display ") + name + " (" + variable + ") cannot be opened";
    }
    return "no display is connected (DISPLAY and WAYLAND_DISPLAY name none)";
}

// How many drawing threads of its own the software driver makes for `setting`, read as the driver reads it: a number
// in C's notation (leading blanks and a sign allowed, a leading 0 for octal, 0x for hexadecimal, anything after the
// digits ignored), taken as an unsigned 32-bit count, so that -1 asks for the most threads it makes. A setting with no
// number at all reads as none, which gives a thread a core. Only whether the answer is 0 matters here.
std::optional<std::uint32_t> SoftwareDriverThreads(const char* setting)
{
    char* end = nullptr;
    const long long value = std::strtoll(setting, &end, 0);
    if (end == setting)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// Where no graphics card serves, the software GL driver draws a frame on threads of its own, and the last of them lets
// go of the frame's fence (a write into its lock) after the main thread may already have found the fence signalled
// and freed it: a late write into freed memory, which showed as heap corruption at a later free under load. The
// driver then draws on the thread that asks it to, which leaves no such window. A number the user set is kept, and
// said once when it brings the driver's threads back; the drivers of graphics cards do not read it.
void KeepSoftwareDriverOnThisThread()
{
    const char* setting = std::getenv("LP_NUM_THREADS");
    const std::optional<std::uint32_t> threads =
        setting != nullptr ? SoftwareDriverThreads(setting) : std::optional<std::uint32_t>();
    if (!threads)
    {
        setenv("LP_NUM_THREADS", "0", 1);
        return;
    }
    static bool s_IsSaid = false;
    if (*threads > 0 && !s_IsSaid)
    {
        s_IsSaid = true;
        PrintConsole("LP_NUM_THREADS=%s: the software GL driver draws on threads of its own, which may corrupt the "
                     "heap now and then; unset it to draw on this thread.\n",
                     setting);
    }
}
} // namespace

SdlDisplay::~SdlDisplay()
{
    Close();
}

std::string SdlDisplay::Open(const std::string& title, bool isOffscreen, DisplaySize size, SDL_GLContext shareWith)
{
    KeepSoftwareDriverOnThisThread();
    if (isOffscreen)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return std::string("no display can be opened (") + SDL_GetError() + ")";
    m_IsVideoStarted = true;
    // Without a display SDL may settle for a driver that shows nothing; a window needs a real one.
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if (!isOffscreen && (driver == "offscreen" || driver == "dummy" || driver == "evdev"))
        return NoDisplayReason();
    m_IsShown = driver != "offscreen";

    if (!isOffscreen)
    {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0)
            usable.h = 1024;
        size = FitPortrait(usable.h);
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, shareWith != nullptr ? 1 : 0);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (isOffscreen ? 0 : SDL_WINDOW_RESIZABLE);
    m_Window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
    if (m_Window == nullptr)
        return std::string("no window can be opened (") + SDL_GetError() + ")";
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    if (shareWith != nullptr && SDL_GL_GetCurrentContext() != shareWith)
        SDL_GL_MakeCurrent(previousWindow, shareWith);
    m_Context = SDL_GL_CreateContext(m_Window);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (m_Context == nullptr)
        return std::string("no OpenGL ES 2 context can be made (") + SDL_GetError() + ")";
    // The tick paces frames; presenting must not wait a second time.
    SDL_GL_SetSwapInterval(0);
    // A shared context leaves the one it shares with current, so the engine goes on drawing to the main screen.
    if (shareWith != nullptr)
        SDL_GL_MakeCurrent(previousWindow, shareWith);
    return {};
}

void SdlDisplay::Close()
{
    if (m_Context != nullptr)
    {
        if (SDL_GL_GetCurrentContext() == m_Context)
            SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_DeleteContext(m_Context);
        m_Context = nullptr;
    }
    if (m_Window != nullptr)
    {
        SDL_DestroyWindow(m_Window);
        m_Window = nullptr;
    }
    m_IsShown = false;
    if (m_IsVideoStarted)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_IsVideoStarted = false;
    }
}

DisplaySize SdlDisplay::GetWindowSize() const
{
    if (m_Window == nullptr)
        return {};
    DisplaySize size;
    SDL_GL_GetDrawableSize(m_Window, &size.width, &size.height);
    return size;
}

DisplaySize SdlDisplay::GetWindowPointSize() const
{
    if (m_Window == nullptr)
        return {};
    DisplaySize size;
    SDL_GetWindowSize(m_Window, &size.width, &size.height);
    return size;
}

void SdlDisplay::Swap()
{
    if (m_Window != nullptr)
        SDL_GL_SwapWindow(m_Window);
}
