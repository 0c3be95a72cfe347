// Draws a texture over the whole of the bound framebuffer, turned by a multiple of a quarter turn: the stretch of a
// frame rendered below the screen's size onto the screen buffer, and the copy of the screen buffer to the window in
// the interface's orientation. One program serves every context of the share group; it is made on first use with the
// main context current. A blit puts back every piece of the context's state that it changes, so it may come between
// two draws of the engine's device. Main thread only.
#pragma once

#include <GLES2/gl2.h>

class SurfaceBlitter
{
public:
    // Clockwise quarter turns as the picture appears, 0 to 3.
    static void DrawTexture(GLuint texture, int quarterTurns);
    // Frees the program with its context still current.
    static void Release();
};
