/*
 * Wraps the multisampled storage and the framebuffer blit of the platform's context. Storing and
 * resolving assume that the caller has asked for support first; the rectangle copy asks for
 * itself. Both copies save the bound framebuffer, bind separate read and draw targets, blit, and
 * put the saved one back.
 */
#include "Graphics/Device/GLES2Multisample.h"

#include "Platform/Displays/GlesSupport.h"

bool HasMultisampledRenderbuffers()
{
    return GetGLESCapabilities().isMultisampleSupported;
}

void StoreMultisampledRenderbuffer(int samples, unsigned internalFormat, int width, int height)
{
    GLES_CHK(RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internalFormat, width, height));
}

void ResolveFramebufferColor(unsigned from, unsigned to, int width, int height)
{
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    GLES_CHK(glBindFramebuffer(kReadFramebuffer, from));
    GLES_CHK(glBindFramebuffer(kDrawFramebuffer, to));
    GLES_CHK(BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST));
    // Binding GL_FRAMEBUFFER sets the read and the draw target together, so one call undoes both
    // binds.
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound)));
}

bool CopyFramebufferRect(unsigned from, unsigned to, int x, int y, int width, int height, unsigned mask)
{
    if (!GetGLESCapabilities().isMultisampleSupported)
        return false;
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    // What an earlier call left unchecked is not this copy's failure.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(kReadFramebuffer, from);
    glBindFramebuffer(kDrawFramebuffer, to);
    BlitFramebuffer(x, y, x + width, y + height, x, y, x + width, y + height, mask, GL_NEAREST);
    // The error is read before the old binding returns, so it tells of the copy alone.
    const bool copied = glGetError() == GL_NO_ERROR;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    return copied;
}
