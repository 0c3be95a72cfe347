// A window with an OpenGL ES 2 context and the own framebuffer that frames are drawn into. Presenting copies that
// framebuffer to the window, scaled to fit. The desktop driver shows the window; the replay driver opens it on the
// offscreen video driver, which renders for real with no display. Main thread only.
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
    // Empty on success, else what is missing.
    std::string Open(const std::string& title, bool isOffscreen, DisplaySize size);
    void Close();

    SDL_Window* GetWindow() const { return m_Window; }
    DisplaySize GetSize() const { return m_Size; }
    // The size the window shows, in pixels; input arrives in these units.
    DisplaySize GetWindowSize() const;

    void BindFramebuffer();
    void Clear(float red, float green, float blue);
    void Present();
    bool ReadFramebuffer(RgbImage& image);

private:
    bool CreateFramebuffer();
    void DestroyFramebuffer();
    bool CreateCopyProgram();

    SDL_Window* m_Window = nullptr;
    SDL_GLContext m_Context = nullptr;
    DisplaySize m_Size;
    bool m_IsOffscreen = false;
    bool m_IsVideoStarted = false;
    unsigned m_Framebuffer = 0;
    unsigned m_ColorTexture = 0;
    unsigned m_DepthBuffer = 0;
    unsigned m_CopyProgram = 0;
    unsigned m_QuadBuffer = 0;
};
