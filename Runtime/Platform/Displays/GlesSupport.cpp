/*
 * Looks up optional OpenGL ES entry points at run time and records which features the current
 * context can use. QueryGLESCapabilities fills the function pointers and the capability record
 * together, and the three wrappers call through those pointers. Until it has run with a context
 * current, the capabilities read as missing and the wrappers do nothing. ContextScope stands apart
 * from this state and only switches the current SDL context.
 */
#include "Platform/Displays/GlesSupport.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
using StorageMultisampleFunction = void (*)(GLenum, GLsizei, GLenum, GLsizei, GLsizei);
using BlitFramebufferFunction = void (*)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum);
using DiscardFramebufferFunction = void (*)(GLenum, GLsizei, const GLenum*);

GLESCapabilities s_Capabilities;
StorageMultisampleFunction s_StorageMultisample = nullptr;
BlitFramebufferFunction s_BlitFramebuffer = nullptr;
DiscardFramebufferFunction s_DiscardFramebuffer = nullptr;

// The major number, or 0 when no version can be read or the prefix differs. "OpenGL ES 3.2" leaves
// "3.2" after the prefix, and atoi stops at the dot with 3.
int GetContextMajorVersion()
{
    // "OpenGL ES N.M ..."
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* prefix = "OpenGL ES ";
    if (version == nullptr || std::strncmp(version, prefix, std::strlen(prefix)) != 0)
        return 0;
    return std::atoi(version + std::strlen(prefix));
}
} // namespace

GLenum CheckOpenGLESError(const char* file, int line)
{
    // glGetError also clears the flag it returns. An error from an earlier unchecked call is
    // therefore reported at the place of the next check.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        std::printf("OpenGLES error 0x%04X in %s:%i\n", error, file, line);
    return error;
}

bool HasGLExtensionNamed(const char* extension)
{
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (extensions == nullptr || extension == nullptr || *extension == '\0')
        return false;
    const std::size_t length = std::strlen(extension);
    for (const char* at = std::strstr(extensions, extension); at != nullptr; at = std::strstr(at + 1, extension))
    {
        // A plain substring search would find "GL_EXT_discard" inside
        // "GL_EXT_discard_framebuffer"; the '_' after the match rules it out, and the search goes
        // on one character further. The test against the start of the string keeps at[-1] from
        // reading before it.
        const bool startsWord = at == extensions || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

void QueryGLESCapabilities(bool isMultisampleWanted)
{
    // Starts from nothing, so a repeated query keeps no capability of an earlier context.
    s_Capabilities = {};
    s_DiscardFramebuffer =
        reinterpret_cast<DiscardFramebufferFunction>(SDL_GL_GetProcAddress("glDiscardFramebufferEXT"));
    // Both tests are needed: SDL can return an address for a function the context does not
    // support, and the extension name alone gives nothing to call.
    s_Capabilities.isDiscardSupported = HasGLExtensionNamed("GL_EXT_discard_framebuffer") && s_DiscardFramebuffer;
    s_Capabilities.isPackedDepthStencilSupported = HasGLExtensionNamed("GL_OES_packed_depth_stencil");
    s_StorageMultisample =
        reinterpret_cast<StorageMultisampleFunction>(SDL_GL_GetProcAddress("glRenderbufferStorageMultisample"));
    s_BlitFramebuffer = reinterpret_cast<BlitFramebufferFunction>(SDL_GL_GetProcAddress("glBlitFramebuffer"));
    // Storage and blit are required together, because multisampled contents have to be resolved
    // before they can be shown. With isMultisampleWanted false the pointers stay set, so callers
    // go by the capability and not by whether the wrapper works.
    s_Capabilities.isMultisampleSupported = isMultisampleWanted && GetContextMajorVersion() >= 3 &&
                                            s_StorageMultisample != nullptr && s_BlitFramebuffer != nullptr;
}

const GLESCapabilities& GetGLESCapabilities()
{
    return s_Capabilities;
}

void RenderbufferStorageMultisample(GLenum target, GLsizei samples, GLenum format, GLsizei width, GLsizei height)
{
    // A missing entry point makes the call do nothing, with no error raised; the two wrappers
    // below behave alike.
    if (s_StorageMultisample != nullptr)
        s_StorageMultisample(target, samples, format, width, height);
}

void BlitFramebuffer(GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0, GLint dstX1,
                     GLint dstY1, GLbitfield mask, GLenum filter)
{
    if (s_BlitFramebuffer != nullptr)
        s_BlitFramebuffer(srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter);
}

void DiscardFramebuffer(GLenum target, GLsizei count, const GLenum* attachments)
{
    if (s_DiscardFramebuffer != nullptr)
        s_DiscardFramebuffer(target, count, attachments);
}

ContextScope::ContextScope(SDL_Window* window, GLContext context)
    : m_PreviousWindow(SDL_GL_GetCurrentWindow()), m_PreviousContext(SDL_GL_GetCurrentContext())
{
    // The previous window and context were saved in the initialisers, before this switch. A null
    // context, or one already current, changes nothing, and the destructor then has nothing to
    // restore.
    if (context != nullptr && context != m_PreviousContext)
    {
        SDL_GL_MakeCurrent(window, context);
        m_IsSwitched = true;
    }
}

ContextScope::~ContextScope()
{
    if (m_IsSwitched && m_PreviousContext != nullptr)
        SDL_GL_MakeCurrent(m_PreviousWindow, m_PreviousContext);
}
