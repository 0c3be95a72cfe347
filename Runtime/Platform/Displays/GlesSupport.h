// What the surfaces need of OpenGL ES beyond its 2.0 core: the error check that follows every call, the three
// capabilities they depend on, the entry points of the multisampled storage and the framebuffer blit that stand in
// for the phone's vendor multisample calls, and a scope that makes a context current and restores the previous one.
// The capabilities are read once, from the main context, at graphics start-up. Main thread only.
#pragma once

#include <GLES2/gl2.h>

struct SDL_Window;

// Prints "OpenGLES error 0x%04X in %s:%i" when the last call failed and answers the error; the caller carries on.
GLenum CheckOpenGLESError(const char* file, int line);

#define GLES_CHK(call)                                                                                                 \
    do                                                                                                                 \
    {                                                                                                                  \
        call;                                                                                                          \
        CheckOpenGLESError(__FILE__, __LINE__);                                                                        \
    } while (false)

struct GLESCapabilities
{
    // Discarding attachments before present ("GL_EXT_discard_framebuffer").
    bool isDiscardSupported = false;
    // Multisampled renderbuffers resolved by a framebuffer blit (an OpenGL ES 3 context).
    bool isMultisampleSupported = false;
    // One renderbuffer for depth and stencil ("GL_OES_packed_depth_stencil").
    bool isPackedDepthStencilSupported = false;
};

// Reads the capabilities from the current context. `isMultisampleWanted` false reports multisampling as missing
// whatever the context offers, which is how the surfaces behave on a context without it.
void QueryGLESCapabilities(bool isMultisampleWanted = true);
const GLESCapabilities& GetGLESCapabilities();
// Whether the current context's extension string names `extension` as a whole word.
bool HasGLExtensionNamed(const char* extension);

// Entry points that are not part of OpenGL ES 2.0; null until QueryGLESCapabilities found them.
void RenderbufferStorageMultisample(GLenum target, GLsizei samples, GLenum format, GLsizei width, GLsizei height);
void BlitFramebuffer(GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0, GLint dstX1,
                     GLint dstY1, GLbitfield mask, GLenum filter);
void DiscardFramebuffer(GLenum target, GLsizei count, const GLenum* attachments);

constexpr GLenum kReadFramebuffer = 0x8CA8;
constexpr GLenum kDrawFramebuffer = 0x8CA9;
constexpr GLenum kReadFramebufferBinding = 0x8CAA;
constexpr GLenum kDepth24Stencil8 = 0x88F0;
constexpr GLenum kDepthComponent24 = 0x81A6;

using GLContext = void*;

// Makes `context` current with `window` for the life of the scope when it is not current already, and puts back
// what was current before. Scopes nest.
class ContextScope
{
public:
    ContextScope(SDL_Window* window, GLContext context);
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    SDL_Window* m_PreviousWindow = nullptr;
    GLContext m_PreviousContext = nullptr;
    bool m_IsSwitched = false;
};
