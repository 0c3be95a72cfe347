#include "Tests/Support/OffscreenVideo.h"

#include <SDL2/SDL.h>

// What the GL libraries keep until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:dri.so\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa\nleak:libGLX_mesa\nleak:libglapi\n";
}

void HoldOffscreenVideo()
{
    static const bool s_IsHeld = [] {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // Each GL window loads the GL library again, and the last one to close unloads it: one load more keeps it.
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    }();
    (void)s_IsHeld;
}
