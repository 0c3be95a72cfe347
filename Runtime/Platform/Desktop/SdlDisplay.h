// A window with an OpenGL ES 2 context: the view of one screen. The main window of the desktop fits the monitor in
// portrait; an offscreen one, on the offscreen video driver, renders for real with no display and has the size asked
// for, and what is drawn into it is never shown. A context made while another is current shares its objects. Main
// thread only.
#pragma once

#include "Platform/PlatformDevice.h"

#include <string>

struct SDL_Window;
using SDL_GLContext = void*;

class SdlDisplay
{
public:
    SdlDisplay() = default;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;
    ~SdlDisplay();

    // A visible window fits the usable area of the first monitor in portrait; an offscreen one is `size` exactly.
    // With `shareWith` current, the new context shares its objects. Empty on success, else what is missing.
    std::string Open(const std::string& title, bool isOffscreen, DisplaySize size, SDL_GLContext shareWith = nullptr);
    void Close();

    SDL_Window* GetWindow() const { return m_Window; }
    SDL_GLContext GetContext() const { return m_Context; }
    // Whether what is drawn into the window reaches a screen: false on the offscreen video driver, whose windows no
    // display shows.
    bool IsShown() const { return m_IsShown; }
    // The size the window shows, in pixels.
    DisplaySize GetWindowSize() const;
    // The size input arrives in, which may differ from the pixels on a dense monitor.
    DisplaySize GetWindowPointSize() const;
    void Swap();

private:
    SDL_Window* m_Window = nullptr;
    SDL_GLContext m_Context = nullptr;
    bool m_IsVideoStarted = false;
    bool m_IsShown = false;
};
