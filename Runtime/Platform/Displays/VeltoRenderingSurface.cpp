/*
 * Builds, binds, resolves and tears down the framebuffers of a rendering surface. The screen
 * buffer and the optional target and multisampled buffers come first; the depth buffer follows,
 * because it is attached to whichever of them is the main target, and then the graphics device can
 * be given the resulting buffers. At present, the frame is resolved, captured if asked, stretched
 * when its size differs from the screen's, and the buffers no longer needed are discarded. File
 * statics hold the main surface, the last recorded target framebuffer and the installed callbacks.
 */
#include "Platform/Displays/VeltoRenderingSurface.h"

#include "Platform/Displays/SurfaceBlitter.h"

#include <SDL2/SDL.h>

namespace
{
// Sized formats, as renderbuffer storage does not accept the unsized GL_RGBA and GL_RGB that the
// textures use.
constexpr GLenum kRGBA8 = 0x8058;
constexpr GLenum kRGB565 = 0x8D62;

DeviceSurfaceOperations s_DeviceOperations;
ScreenshotOperations s_ScreenshotOperations;
// Not owned: nothing here frees it.
VeltoRenderingSurface* s_MainSurface = nullptr;
// The last framebuffer recorded, which may differ from the one bound in GL: resolving and
// discarding bind others without recording them.
GLuint s_CurrentTargetFramebuffer = 0;
TargetFramebufferListener s_TargetFramebufferListener = nullptr;

// The value is stored before the listener runs, so a listener that calls
// GetCurrentTargetFramebuffer sees the new one. Nothing is bound here; that is left to the caller.
void RecordTargetFramebuffer(GLuint framebuffer)
{
    s_CurrentTargetFramebuffer = framebuffer;
    if (s_TargetFramebufferListener != nullptr)
        s_TargetFramebufferListener(framebuffer);
}

// OpenGL ES 2 wants a texture's internal format equal to its pixel format, so this one value
// serves for both in CreateColorTexture.
GLenum TextureFormat(bool use32bitColor)
{
    return use32bitColor ? GL_RGBA : GL_RGB;
}

GLenum TextureType(bool use32bitColor)
{
    return use32bitColor ? GL_UNSIGNED_BYTE : GL_UNSIGNED_SHORT_5_6_5;
}

// A colour texture of the given size, linear and clamped, with no contents.
GLuint CreateColorTexture(bool use32bitColor, std::uint32_t width, std::uint32_t height)
{
    // The new texture stays bound to the active unit; the callers unbind it.
    GLuint texture = 0;
    GLES_CHK(glGenTextures(1, &texture));
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, texture));
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete and sample as black.
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
    // Plain OpenGL ES 2 can sample a texture whose sides are not powers of two only when it is
    // clamped and has no mipmaps, and screen sizes rarely are powers of two.
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(TextureFormat(use32bitColor)),
                          static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, TextureFormat(use32bitColor),
                          TextureType(use32bitColor), nullptr));
    return texture;
}

// Like the two helpers below, takes the name by reference and zeroes it, so destroying twice does
// no harm and a zero field means the object does not exist.
void DeleteFramebuffer(GLuint& framebuffer)
{
    if (framebuffer != 0)
        GLES_CHK(glDeleteFramebuffers(1, &framebuffer));
    framebuffer = 0;
}

void DeleteRenderbuffer(GLuint& renderbuffer)
{
    if (renderbuffer != 0)
        GLES_CHK(glDeleteRenderbuffers(1, &renderbuffer));
    renderbuffer = 0;
}

void DeleteTexture(GLuint& texture)
{
    if (texture != 0)
        GLES_CHK(glDeleteTextures(1, &texture));
    texture = 0;
}

// The same condition under which ChooseDepthFormat gives kDepth24Stencil8. The two must stay in
// step, or a buffer without stencil bits would be attached as stencil.
bool HasPackedDepthStencil(const VeltoRenderingSurface& surface)
{
    return GetGLESCapabilities().isPackedDepthStencilSupported && surface.use24bitDepth;
}
} // namespace

// Used for the multisampled colour storage. It has to match what TextureFormat and TextureType
// give for the same flag, as the resolve blit needs equal formats on both sides.
GLenum ChooseColorFormat(bool use32bitColor)
{
    return use32bitColor ? kRGBA8 : kRGB565;
}

GLenum ChooseDepthFormat(bool use24bitDepth, bool isPackedDepthStencilSupported)
{
    // Without 24-bit depth there is no stencil either, even where the packed format is supported.
    if (!use24bitDepth)
        return GL_DEPTH_COMPONENT16;
    return isPackedDepthStencilSupported ? kDepth24Stencil8 : kDepthComponent24;
}

// Needs the context, the system size and use32bitColor set beforehand.
void BuildScreenSurface(VeltoRenderingSurface& surface)
{
    ContextScope scope(surface.layer, surface.context);
    // Frees the previous objects first, so a rebuild after a change of size does not leak them.
    DestroyScreenSurface(surface);
    surface.colorFormat = ChooseColorFormat(surface.use32bitColor);
    surface.systemColorTexture = CreateColorTexture(surface.use32bitColor, surface.systemW, surface.systemH);
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
    GLES_CHK(glGenFramebuffers(1, &surface.systemFB));
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.systemFB));
    GLES_CHK(
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface.systemColorTexture, 0));
}

// When a target or multisampled framebuffer exists, the depth buffer stays alive and is left to
// DestroyDepthBuffer.
void DestroyScreenSurface(VeltoRenderingSurface& surface)
{
    ContextScope scope(surface.layer, surface.context);
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, 0));
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    DeleteTexture(surface.systemColorTexture);
    // The depth buffer belongs to the screen buffer while no other framebuffer is the main target.
    if (surface.depthRB != 0 && surface.targetFB == 0 && surface.msaaFB == 0)
        DeleteRenderbuffer(surface.depthRB);
    DeleteFramebuffer(surface.systemFB);
}

// Makes neither, one or both of the extra framebuffers. With a 1920x1080 screen, a 1280x720 target
// and 4 samples, both are made at 1280x720; with equal sizes and 1 sample neither is, and systemFB
// stays the main target. Since the main target may change, BuildDepthBuffer has to run afterwards.
void BuildTargetSurface(VeltoRenderingSurface& surface)
{
    ContextScope scope(surface.layer, surface.context);
    DestroyTargetSurface(surface);
    if (surface.systemW != surface.targetW || surface.systemH != surface.targetH)
    {
        surface.targetColorRT = CreateColorTexture(surface.use32bitColor, surface.targetW, surface.targetH);
        GLES_CHK(glGenFramebuffers(1, &surface.targetFB));
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.targetFB));
        GLES_CHK(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface.targetColorRT, 0));
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
    }
    if (GetGLESCapabilities().isMultisampleSupported && surface.msaaSamples > 1)
    {
        GLES_CHK(glGenRenderbuffers(1, &surface.msaaColorRB));
        GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface.msaaColorRB));
        GLES_CHK(glGenFramebuffers(1, &surface.msaaFB));
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.msaaFB));
        // Allocates for the renderbuffer bound above; binding a framebuffer in between does not
        // disturb that. The size is the target's, because the resolve copies pixel for pixel.
        GLES_CHK(RenderbufferStorageMultisample(GL_RENDERBUFFER, surface.msaaSamples, surface.colorFormat,
                                                static_cast<GLsizei>(surface.targetW),
                                                static_cast<GLsizei>(surface.targetH)));
        GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface.msaaColorRB));
    }
}

// Leaves depthRB alone. Its attachments vanish with these framebuffers, so it has to be attached
// anew to whatever becomes the main target.
void DestroyTargetSurface(VeltoRenderingSurface& surface)
{
    ContextScope scope(surface.layer, surface.context);
    DeleteTexture(surface.targetColorRT);
    DeleteFramebuffer(surface.targetFB);
    DeleteRenderbuffer(surface.msaaColorRB);
    DeleteFramebuffer(surface.msaaFB);
}

// The colour framebuffers must exist already, because the depth buffer is attached to the main
// target chosen from them.
void BuildDepthBuffer(VeltoRenderingSurface& surface)
{
    ContextScope scope(surface.layer, surface.context);
    DestroyDepthBuffer(surface);
    surface.depthFormat = ChooseDepthFormat(surface.use24bitDepth, GetGLESCapabilities().isPackedDepthStencilSupported);
    GLES_CHK(glGenRenderbuffers(1, &surface.depthRB));
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface.depthRB));
    // Must choose multisampling exactly when BuildTargetSurface does: a framebuffer whose colour
    // and depth differ in sample count is incomplete. For whole numbers, >= 2 here and > 1 there
    // are the same test.
    if (surface.msaaSamples >= 2 && GetGLESCapabilities().isMultisampleSupported)
        GLES_CHK(RenderbufferStorageMultisample(GL_RENDERBUFFER, surface.msaaSamples, surface.depthFormat,
                                                static_cast<GLsizei>(surface.targetW),
                                                static_cast<GLsizei>(surface.targetH)));
    else
        GLES_CHK(glRenderbufferStorage(GL_RENDERBUFFER, surface.depthFormat, static_cast<GLsizei>(surface.targetW),
                                       static_cast<GLsizei>(surface.targetH)));
    // The attachments below go to the bound framebuffer, so the main target is bound first. This
    // also notifies the listener and leaves the main target bound.
    BindMainTargetFramebuffer(surface);
    GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface.depthRB));
    // One packed renderbuffer serves both attachment points.
    if (HasPackedDepthStencil(surface))
        GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, surface.depthRB));
}

void DestroyDepthBuffer(VeltoRenderingSurface& surface)
{
    ContextScope scope(surface.layer, surface.context);
    DeleteRenderbuffer(surface.depthRB);
}

GLuint GetMainTargetFramebuffer(const VeltoRenderingSurface& surface)
{
    // The multisampled buffer goes first: when both exist, the engine draws into it and targetFB
    // only receives the resolved picture.
    if (surface.msaaFB != 0)
        return surface.msaaFB;
    if (surface.targetFB != 0)
        return surface.targetFB;
    return surface.systemFB;
}

// The listener is told before the bind, so during its call the earlier framebuffer is still bound.
// No context is switched here; the surface's own must be current.
void BindMainTargetFramebuffer(VeltoRenderingSurface& surface)
{
    const GLuint framebuffer = GetMainTargetFramebuffer(surface);
    RecordTargetFramebuffer(framebuffer);
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
}

// Replaces the previous listener; null turns notification off. The new one is not told the current
// framebuffer until the next one is recorded.
void SetTargetFramebufferListener(TargetFramebufferListener listener)
{
    s_TargetFramebufferListener = listener;
}

void SetTargetViewport(const VeltoRenderingSurface& surface)
{
    GLES_CHK(glViewport(0, 0, static_cast<GLsizei>(surface.targetW), static_cast<GLsizei>(surface.targetH)));
}

GLuint GetCurrentTargetFramebuffer()
{
    return s_CurrentTargetFramebuffer;
}

// Surfaces are not registered again by this; RegisterDeviceSurfaces has to be called for each
// after the operations are installed.
void SetDeviceSurfaceOperations(const DeviceSurfaceOperations& operations)
{
    s_DeviceOperations = operations;
}

void RegisterDeviceSurfaces(VeltoRenderingSurface& surface)
{
    if (s_DeviceOperations.wrapColorBuffer == nullptr || s_DeviceOperations.wrapDepthBuffer == nullptr)
        return;
    GLuint texture = 0;
    GLuint renderbuffer = 0;
    // Follows the order of GetMainTargetFramebuffer, so the device's record describes the buffer
    // that is really drawn into. Either the texture or the renderbuffer is passed, and the other
    // stays 0.
    if (surface.msaaFB != 0)
        renderbuffer = surface.msaaColorRB;
    else if (surface.targetFB != 0)
        texture = surface.targetColorRT;
    else
        texture = surface.systemColorTexture;
    // The earlier record is handed in and the field takes whatever comes back. The target size is
    // also right for the screen buffer, as without targetFB the two sizes are equal.
    surface.veltoColorBuffer = s_DeviceOperations.wrapColorBuffer(
        surface.veltoColorBuffer, texture, renderbuffer, static_cast<int>(surface.targetW),
        static_cast<int>(surface.targetH), surface.use32bitColor);
    surface.veltoDepthBuffer = s_DeviceOperations.wrapDepthBuffer(
        surface.veltoDepthBuffer, 0, surface.depthRB, static_cast<int>(surface.targetW),
        static_cast<int>(surface.targetH), surface.use24bitDepth);
}

void ReleaseDeviceSurfaces(VeltoRenderingSurface& surface)
{
    if (s_DeviceOperations.destroyBuffer != nullptr)
    {
        if (surface.veltoColorBuffer != nullptr)
            s_DeviceOperations.destroyBuffer(surface.veltoColorBuffer);
        if (surface.veltoDepthBuffer != nullptr)
            s_DeviceOperations.destroyBuffer(surface.veltoDepthBuffer);
    }
    // Cleared so that a later registration passes null as the previous record instead of a
    // destroyed one.
    surface.veltoColorBuffer = nullptr;
    surface.veltoDepthBuffer = nullptr;
}

void SetScreenshotOperations(const ScreenshotOperations& operations)
{
    s_ScreenshotOperations = operations;
}

// Never the multisampled framebuffer, whose samples have to be resolved before the picture can be
// read.
GLuint GetFinishedFrameFramebuffer(const VeltoRenderingSurface& surface)
{
    return surface.targetFB != 0 ? surface.targetFB : surface.systemFB;
}

void ResolveMultisampledFrame(VeltoRenderingSurface& surface)
{
    ContextScope scope(surface.layer, surface.context);
    const GLuint resolvedFB = GetFinishedFrameFramebuffer(surface);
    if (surface.msaaSamples > 1 && GetGLESCapabilities().isMultisampleSupported && surface.msaaFB != 0)
    {
        GLES_CHK(glBindFramebuffer(kReadFramebuffer, surface.msaaFB));
        GLES_CHK(glBindFramebuffer(kDrawFramebuffer, resolvedFB));
        const auto width = static_cast<GLint>(surface.targetW);
        const auto height = static_cast<GLint>(surface.targetH);
        // Equal rectangles and GL_NEAREST, because a multisampled source cannot be scaled while it
        // is resolved. Only colour is copied; depth is not needed after the frame.
        GLES_CHK(BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST));
    }
    // GL_FRAMEBUFFER sets the read and the draw binding together, undoing the split made for the
    // blit.
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, resolvedFB));
}

void FinishSurfaceForPresent(VeltoRenderingSurface& surface, const VeltoRenderingSurface& mainSurface)
{
    {
        ContextScope scope(surface.layer, surface.context);
        // The capture comes after the resolve, which leaves the finished frame bound, and before
        // the stretch, so a screenshot has the target size rather than the screen's.
        ResolveMultisampledFrame(surface);
        if (surface.allowScreenshot && s_ScreenshotOperations.isPending != nullptr &&
            s_ScreenshotOperations.isPending())
            s_ScreenshotOperations.captureNow();
    }
    // Zero when the target has the screen's size; the finished frame is then in systemFB already.
    if (surface.targetColorRT != 0)
    {
        // The stretch draws with SurfaceBlitter, whose program is made with the main context
        // current.
        ContextScope scope(mainSurface.layer, mainSurface.context);
        RecordTargetFramebuffer(surface.systemFB);
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.systemFB));
        BlitLowerResolution(surface.targetColorRT, surface.targetW, surface.targetH, surface.systemW, surface.systemH);
    }
    // Discarding tells the driver that contents need not be kept, which spares a tile-based GPU
    // from writing them to memory. It must follow the resolve and the stretch, which read these
    // buffers, and the next frame cannot count on finding anything in them.
    if (GetGLESCapabilities().isDiscardSupported)
    {
        ContextScope scope(surface.layer, surface.context);
        const GLenum attachments[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        if (surface.msaaFB != 0)
        {
            GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.msaaFB));
            GLES_CHK(DiscardFramebuffer(GL_FRAMEBUFFER, 3, attachments));
        }
        if (surface.targetFB != 0)
        {
            GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.targetFB));
            GLES_CHK(DiscardFramebuffer(GL_FRAMEBUFFER, 3, attachments));
        }
        // The screen buffer's colour is about to be shown.
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface.systemFB));
        // Starting at the second entry with a count of 2 names depth and stencil and leaves colour
        // out.
        GLES_CHK(DiscardFramebuffer(GL_FRAMEBUFFER, 2, attachments + 1));
    }
}

// The source size does not affect the result, as texture coordinates run from 0 to 1 whatever the
// size.
void BlitLowerResolution(GLuint texture, std::uint32_t, std::uint32_t, std::uint32_t screenW, std::uint32_t screenH)
{
    // SurfaceBlitter neither sets nor saves the viewport, so that is done here; left at the target
    // size, the picture would fill only a part of a larger screen buffer.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLES_CHK(glViewport(0, 0, static_cast<GLsizei>(screenW), static_cast<GLsizei>(screenH)));
    GLES_CHK(glClearColor(0.0f, 0.0f, 0.0f, 0.0f));
    GLES_CHK(glClear(GL_COLOR_BUFFER_BIT));
    SurfaceBlitter::DrawTexture(texture, 0);
    GLES_CHK(glViewport(viewport[0], viewport[1], viewport[2], viewport[3]));
}

// Does no GL drawing or binding, so it can be asked ahead of a resolve. The answer is also 0 when
// the destination is the multisampled buffer itself or the main screen buffer.
int WouldResolveMainSurfaceInto(GLuint framebuffer)
{
    const VeltoRenderingSurface* main = s_MainSurface;
    if (main == nullptr || main->msaaSamples < 2 || !GetGLESCapabilities().isMultisampleSupported ||
        main->msaaFB == 0 || framebuffer == main->msaaFB || framebuffer == main->systemFB)
        return 0;
    return 1;
}

int ResolveMainSurfaceInto(GLuint framebuffer, GLuint colorTexture, GLuint colorRenderbuffer, GLuint depthTexture,
                           GLuint depthRenderbuffer)
{
    // Past this check s_MainSurface is not null and has a multisampled framebuffer, which the code
    // below relies on.
    if (WouldResolveMainSurfaceInto(framebuffer) == 0)
        return 0;
    const VeltoRenderingSurface& main = *s_MainSurface;
    GLint saved = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &saved);
    GLES_CHK(glBindFramebuffer(kDrawFramebuffer, framebuffer));
    // A texture takes precedence over a renderbuffer; with both 0 the framebuffer keeps the colour
    // attachment it has. Depth below works the same way.
    if (colorTexture != 0)
        GLES_CHK(glFramebufferTexture2D(kDrawFramebuffer, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0));
    else if (colorRenderbuffer != 0)
        GLES_CHK(glFramebufferRenderbuffer(kDrawFramebuffer, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRenderbuffer));
    if (depthTexture != 0)
        GLES_CHK(glFramebufferTexture2D(kDrawFramebuffer, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0));
    else if (depthRenderbuffer != 0)
        GLES_CHK(glFramebufferRenderbuffer(kDrawFramebuffer, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRenderbuffer));
    // Detaches a stencil buffer left from an earlier use of this framebuffer, which might not fit
    // the new attachments and make it incomplete.
    if (GetGLESCapabilities().isPackedDepthStencilSupported)
        GLES_CHK(glFramebufferRenderbuffer(kDrawFramebuffer, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0));
    GLES_CHK(glBindFramebuffer(kReadFramebuffer, main.msaaFB));
    const auto width = static_cast<GLint>(main.targetW);
    const auto height = static_cast<GLint>(main.targetH);
    // Copies the whole target area unscaled, so the destination's colour buffer needs the main
    // surface's format. The depth attachment receives no data.
    GLES_CHK(BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST));
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(saved)));
    return 1;
}

// True once the main surface has a context; the context's version is not queried.
bool IsMainContextES2()
{
    return s_MainSurface != nullptr && s_MainSurface->context != nullptr;
}

// Keeps the pointer itself, so the surface must stay alive and in place until another or null is
// set.
void SetMainSurface(VeltoRenderingSurface* surface)
{
    s_MainSurface = surface;
}

VeltoRenderingSurface* GetMainSurface()
{
    return s_MainSurface;
}
