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
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound)));
}
