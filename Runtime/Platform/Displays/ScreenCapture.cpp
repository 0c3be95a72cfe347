/*
 * Copies a rectangle of the bound framebuffer into the caller's buffer as unpadded RGBA rows.
 */
#include "Platform/Displays/ScreenCapture.h"

#include "Platform/Displays/GlesSupport.h"

bool CaptureBoundFramebuffer(int x, int y, int width, int height, std::uint8_t* rgba)
{
    if (width <= 0 || height <= 0 || rgba == nullptr)
        return false;
    // This check also takes up an error left by earlier calls, which could otherwise fail the read
    // below.
    GLES_CHK(glPixelStorei(GL_PACK_ALIGNMENT, 1));
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return CheckOpenGLESError(__FILE__, __LINE__) == GL_NO_ERROR;
}
