/*
 * Creates the surfaces the device draws into, binds them, and clears, resolves and copies what
 * they hold. A surface has a texture, a renderbuffer or no storage at all. SetRenderTargets stores
 * the active pair and ApplyRenderTarget attaches it to one shared framebuffer, or binds the back
 * buffer when the pair is empty. While a record is made, viewport, scissor and clears are only
 * noted, and work that switches or reads targets refuses the record. m_DepthAtFar holds the area
 * known to be cleared to the far depth, and each change of target empties it.
 */
#include "Core/Log/Log.h"
#include "Graphics/Device/GLES2Internal.h"
#include "Graphics/Device/GLES2Multisample.h"
#include "Graphics/Device/GfxDeviceGLES20.h"

#include <algorithm>

namespace
{
// These codes arrive as the plain int `format`, so their numbers must agree with what the callers
// pass.
enum RenderTextureFormatCode
{
    kRTARGB32 = 0,
    kRTDepth = 1,
    kRTARGBHalf = 2,
    kRTShadowMap = 3,
    kRTRGB565 = 4,
    kRTARGB4444 = 5,
    kRTARGB1555 = 6,
};

// As a depth format, 0 gives a surface without storage and 1 gives 16 bits. Other values make a
// depth texture with 32-bit unsigned integers as its type.
constexpr int kDepthFormatNone = 0;
constexpr int kDepthFormat16 = 1;

// Gives the layout and type for glTexImage2D. OpenGL ES 2 wants the internal format equal to the
// layout, so one value serves as both, and the type alone sets the bits per channel.
void ColorTextureFormat(int format, GLenum& layout, GLenum& type)
{
    layout = GL_RGBA;
    switch (format)
    {
    case kRTRGB565:
        layout = GL_RGB;
        type = GL_UNSIGNED_SHORT_5_6_5;
        break;
    case kRTARGB4444:
        type = GL_UNSIGNED_SHORT_4_4_4_4;
        break;
    case kRTARGB1555:
        type = GL_UNSIGNED_SHORT_5_5_5_1;
        break;
    case kRTARGBHalf:
        type = GL_HALF_FLOAT_OES;
        break;
    // Covers kRTARGB32 and unknown codes: four channels of 8 bits.
    default:
        type = GL_UNSIGNED_BYTE;
        break;
    }
}

// A renderbuffer takes sized formats, unlike the textures above. Core OpenGL ES 2 has none with 8
// bits a channel, so without the extension the default falls to RGBA4, 16 bits a pixel in place of
// 32. Half-float surfaces take the default too.
GLenum ColorRenderbufferFormat(int format)
{
    switch (format)
    {
    case kRTRGB565:
        return GL_RGB565;
    case kRTARGB4444:
        return GL_RGBA4;
    case kRTARGB1555:
        return GL_RGB5_A1;
    default:
        return HasGLExtension("GL_OES_rgb8_rgba8") ? 0x8058 /* RGBA8_OES */ : GL_RGBA4;
    }
}

// A surface's description, before any storage is made for it.
RenderSurface* NewSurface(TextureID texture, int width, int height, int samples, int dimension, int format,
                          std::uint32_t createFlags, bool isColor)
{
    // The caller owns the surface until DestroyRenderSurface deletes it.
    auto* surface = new RenderSurface;
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    // A count of 0 becomes 1, so `samples > 1` is the one test for multisampling.
    surface->samples = std::max(samples, 1);
    surface->dimension = dimension;
    surface->format = format;
    surface->flags = createFlags;
    surface->isColor = isColor;
    return surface;
}
} // namespace

// Returns null when the device cannot render to textures or a side is not positive. A texture id
// that will be sampled gets a texture, and other colour surfaces get a renderbuffer.
RenderSurface* GfxDeviceGLES20::CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int,
                                                         int dimension, int format, std::uint32_t createFlags)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderToTexture || width <= 0 || height <= 0)
        return nullptr;
    RenderSurface* surface = NewSurface(texture, width, height, samples, dimension, format, createFlags, true);
    // A depth format's colour surface holds nothing: the depth surface is what gets sampled.
    if (format == kRTDepth || format == kRTShadowMap)
        return surface;
    // Nothing will sample this surface, so it needs no texture. Only this path can give a colour
    // surface several samples.
    if (texture == 0 || (createFlags & kSurfaceCreateNeverUsed) != 0)
    {
        GLES_CHK(glGenRenderbuffers(1, &surface->renderbuffer));
        GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->renderbuffer));
        if (surface->samples > 1 && caps.hasMultiSample)
            StoreMultisampledRenderbuffer(surface->samples, ColorRenderbufferFormat(format), width, height);
        else
            GLES_CHK(glRenderbufferStorage(GL_RENDERBUFFER, ColorRenderbufferFormat(format), width, height));
        return surface;
    }
    GLenum layout = GL_RGBA;
    GLenum type = GL_UNSIGNED_BYTE;
    ColorTextureFormat(format, layout, type);
    // This call also makes the table entry, which the dereference on the next line relies on.
    surface->texture = GetOrCreateGLTexture(texture);
    TextureInfo& info = *m_Textures[texture];
    info.width = width;
    info.height = height;
    info.mipCount = 1;
    info.dimension = dimension;
    // The binding point has to match the kind of texture, and ApplyRenderTarget chooses by the
    // same dimension.
    const GLenum target = dimension == Fenwright::kTexDimCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    GLES_CHK(glActiveTexture(GL_TEXTURE0));
    GLES_CHK(glBindTexture(target, surface->texture));
    if (target == GL_TEXTURE_CUBE_MAP)
    {
        // The face targets are consecutive values: face 2 is POSITIVE_X + 2, which is POSITIVE_Y.
        // All six get the same size, as a cube map is complete only then. The null pointer
        // reserves storage without filling it.
        for (int face = 0; face < 6; ++face)
            GLES_CHK(glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face), 0,
                                  static_cast<GLint>(layout), width, height, 0, layout, type, nullptr));
    }
    else
    {
        GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(layout), width, height, 0, layout, type, nullptr));
    }
    // Only level 0 exists. The default minifying filter of GL expects a mip chain and would leave
    // the texture incomplete. Clamping is what OpenGL ES 2 asks of sides that are not powers of
    // two.
    GLES_CHK(glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
    GLES_CHK(glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
    GLES_CHK(glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    GLES_CHK(glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    // The texture is still bound on unit 0, so the stage state is told.
    m_TextureUnits[0].texture = texture;
    return surface;
}

// Makes a depth texture when the depth is to be sampled and the device can do so, a renderbuffer
// otherwise. For kDepthFormatNone the surface has neither, and ApplyRenderTarget then attaches no
// depth.
RenderSurface* GfxDeviceGLES20::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                         int dimension, int depthFormat, std::uint32_t createFlags)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderToTexture || width <= 0 || height <= 0)
        return nullptr;
    RenderSurface* surface = NewSurface(texture, width, height, samples, dimension, depthFormat, createFlags, false);
    if (depthFormat == kDepthFormatNone)
        return surface;
    // This path brings no stencil: ApplyRenderTarget takes a stencil only from a depth
    // renderbuffer, which stays 0 here.
    if (texture != 0 && caps.hasNativeDepthTexture)
    {
        surface->texture = GetOrCreateGLTexture(texture);
        TextureInfo& info = *m_Textures[texture];
        info.width = width;
        info.height = height;
        info.mipCount = 1;
        GLES_CHK(glActiveTexture(GL_TEXTURE0));
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, surface->texture));
        GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, width, height, 0, GL_DEPTH_COMPONENT,
                              depthFormat == kDepthFormat16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, nullptr));
        // NEAREST returns one stored depth, not a blend of neighbours that belongs to no surface.
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
        m_TextureUnits[0].texture = texture;
        return surface;
    }
    GLES_CHK(glGenRenderbuffers(1, &surface->renderbuffer));
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->renderbuffer));
    // Here the device's stencil support chooses the storage, not depthFormat: 24 + 8 bits in one
    // buffer with stencil, 16 bits of depth without.
    surface->hasStencil = caps.hasStencil;
    const GLenum storage = surface->hasStencil ? GL_DEPTH24_STENCIL8_OES : GL_DEPTH_COMPONENT16;
    // The depth of a multisampled colour surface must have as many samples.
    if (surface->samples > 1 && caps.hasMultiSample)
        StoreMultisampledRenderbuffer(surface->samples, storage, width, height);
    else
        GLES_CHK(glRenderbufferStorage(GL_RENDERBUFFER, storage, width, height));
    return surface;
}

// Accepts null, and sets the caller's pointer to null after the delete.
void GfxDeviceGLES20::DestroyRenderSurface(RenderSurface*& surface)
{
    if (surface == nullptr)
        return;
    // The active pointers must not outlive the surface, so the back buffer is set in its place
    // before anything is freed.
    if (m_ActiveColor[0] == surface || m_ActiveDepth == surface)
        SetRenderTargets(1, nullptr, nullptr, -1, 0);
    if (surface->renderbuffer != 0)
        glDeleteRenderbuffers(1, &surface->renderbuffer);
    // DeleteTexture also drops the table entry and clears the units that still name the texture.
    if (surface->texture != 0)
        DeleteTexture(surface->textureID);
    delete surface;
    surface = nullptr;
}

// Uses the first colour surface only. With no colour and no depth the back buffer becomes the
// target.
void GfxDeviceGLES20::SetRenderTargets(int count, RenderSurface* const* colors, RenderSurface* depth, int face,
                                       std::uint32_t)
{
    // Another target is not recorded: what the draws there make is read by later draws.
    if (m_IsRecording)
    {
        RefuseRecord();
        return;
    }
    // A count of 0 or a null list both mean no colour surface, as for a pass that writes depth
    // alone.
    RenderSurface* color = count > 0 && colors != nullptr ? colors[0] : nullptr;
    m_ActiveColor[0] = color;
    m_ActiveDepth = depth;
    // Drawing into a render texture changes what that texture shows.
    for (const RenderSurface* surface : {color, depth})
    {
        // Noted when the target is set, before any draw into it. Surfaces with id 0 have no
        // texture whose content could be tracked.
        if (surface != nullptr && surface->textureID != 0)
            NoteTextureContentChanged(surface->textureID);
    }
    m_ActiveFace = face;
    ++m_Stats.renderTextureChanges;
    ApplyRenderTarget();
}

void GfxDeviceGLES20::ApplyRenderTarget()
{
    // Another target's depth holds what was last drawn into it.
    m_DepthAtFar = {};
    RenderSurface* color = m_ActiveColor[0];
    RenderSurface* depth = m_ActiveDepth;
    // The back buffer need not be framebuffer 0: SetBackBufferFramebuffer can name another.
    if (color == nullptr && depth == nullptr)
    {
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, m_BackBufferFramebuffer));
        return;
    }
    // One framebuffer serves all surfaces. Each attachment point below is therefore set every
    // time, to 0 if unused, or the buffer of the previous target would stay attached.
    if (m_TargetFramebuffer == 0)
        GLES_CHK(glGenFramebuffers(1, &m_TargetFramebuffer));
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, m_TargetFramebuffer));
    if (color != nullptr && color->texture != 0)
    {
        // The clamp turns the face -1 that DestroyRenderSurface passes into 0 and keeps the target
        // within the six faces. Face 3 gives POSITIVE_X + 3.
        const GLenum target = color->dimension == Fenwright::kTexDimCube
                                  ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(std::clamp(m_ActiveFace, 0, 5))
                                  : GL_TEXTURE_2D;
        GLES_CHK(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, color->texture, 0));
    }
    else if (color != nullptr && color->renderbuffer != 0)
    {
        GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color->renderbuffer));
    }
    else
    {
        // A target with depth alone, or a colour surface without storage, takes the earlier colour
        // buffer off.
        GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0));
    }
    GLuint depthTexture = 0;
    GLuint depthBuffer = 0;
    bool hasStencil = false;
    if (depth != nullptr)
    {
        depthTexture = depth->texture;
        depthBuffer = depth->renderbuffer;
        hasStencil = depth->hasStencil;
    }
    if (depthTexture != 0)
    {
        GLES_CHK(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0));
    }
    else
    {
        // The first call removes a depth texture left by an earlier target. The second attaches
        // the renderbuffer, or with 0 leaves the point empty.
        GLES_CHK(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, 0, 0));
        GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer));
    }
    // Packed depth and stencil share one renderbuffer, so the same name goes to both points.
    GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                       hasStencil ? depthBuffer : 0));
    // An incomplete target is logged but stays set. The status is printed in decimal: 36054 is
    // 0x8CD6, an incomplete attachment.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        LogError("Render target is incomplete (status " + std::to_string(status) + ")");
}

// Turns the samples of a multisampled renderbuffer into the single-sample texture of `resolved`,
// leaving the bound target as it was.
void GfxDeviceGLES20::ResolveColorSurface(RenderSurface* multisampled, RenderSurface* resolved)
{
    if (m_IsRecording)
    {
        RefuseRecord();
        return;
    }
    // Noted even if the checks below stop the resolve: one change too many costs less than a
    // missed one.
    if (resolved != nullptr)
        NoteTextureContentChanged(resolved->textureID);
    if (multisampled == nullptr || resolved == nullptr || multisampled->renderbuffer == 0 || resolved->texture == 0 ||
        multisampled->samples < 2 || !GetGraphicsCaps().hasMultiSample)
        return;
    // Both names are made in one call, so testing the first is enough.
    if (m_ResolveFramebuffers[0] == 0)
        GLES_CHK(glGenFramebuffers(2, m_ResolveFramebuffers.data()));
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, m_ResolveFramebuffers[0]));
    GLES_CHK(
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, multisampled->renderbuffer));
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, m_ResolveFramebuffers[1]));
    GLES_CHK(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolved->texture, 0));
    // The target is bound again before the resolve, which is given its two framebuffers by name.
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound)));
    // Only the area both surfaces have is resolved: from 1024 x 512 into 512 x 512 that is 512 x
    // 512.
    ResolveFramebufferColor(m_ResolveFramebuffers[0], m_ResolveFramebuffers[1],
                            std::min(multisampled->width, resolved->width),
                            std::min(multisampled->height, resolved->height));
}

void GfxDeviceGLES20::DiscardContents(RenderSurface*)
{
    // The driver keeps the contents; discarding is only a hint.
}

// The device keeps one colour target, so another index gives null.
RenderSurface* GfxDeviceGLES20::GetActiveRenderColorSurface(int index) const
{
    return index == 0 ? m_ActiveColor[0] : nullptr;
}

RenderSurface* GfxDeviceGLES20::GetActiveRenderDepthSurface() const
{
    return m_ActiveDepth;
}

// Copies from the bound framebuffer, starting at (x, y), to the corner (0, 0) of the texture.
void GfxDeviceGLES20::GrabIntoRenderTexture(RenderSurface* color, RenderSurface*, int x, int y, int width, int height)
{
    // A copy of the target reads what was drawn so far.
    if (m_IsRecording)
    {
        RefuseRecord();
        return;
    }
    if (color != nullptr)
        NoteTextureContentChanged(color->textureID);
    if (color == nullptr || color->texture == 0 || width <= 0 || height <= 0)
        return;
    // GL refuses a copy that reaches past the texture. A grab of 1280 x 720 into 512 x 512 is cut
    // to 512 x 512, not scaled.
    width = std::min(width, color->width);
    height = std::min(height, color->height);
    GLES_CHK(glActiveTexture(GL_TEXTURE0));
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, color->texture));
    GLES_CHK(glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height));
    m_TextureUnits[0].texture = color->textureID;
}

// The stored viewport changes during a record too, while GL keeps its own.
void GfxDeviceGLES20::SetViewport(int x, int y, int width, int height)
{
    m_Viewport = {x, y, width, height};
    if (!m_IsRecording)
        GLES_CHK(glViewport(x, y, width, height));
}

// Clear reads the stored switch and rectangle to know which area it covers, so they are kept up to
// date in a record as well.
void GfxDeviceGLES20::SetScissorRect(int x, int y, int width, int height)
{
    m_ScissorOn = true;
    m_ScissorRect = {x, y, width, height};
    if (m_IsRecording)
        return;
    GLES_CHK(glEnable(GL_SCISSOR_TEST));
    GLES_CHK(glScissor(x, y, width, height));
}

void GfxDeviceGLES20::DisableScissor()
{
    m_ScissorOn = false;
    if (!m_IsRecording)
        GLES_CHK(glDisable(GL_SCISSOR_TEST));
}

// Writes the chosen buffers, within the scissor rectangle if one is on. A record gets the values
// in place of the GL calls.
void GfxDeviceGLES20::Clear(std::uint32_t clearFlags, const std::array<float, 4>& color, float depth, int stencil)
{
    if (m_IsRecording)
    {
        // A clear writes its values over the scissor rectangle of the target, or over all of it.
        m_Record.Add(clearFlags);
        // A value is added only when its flag is set, so that an unused one cannot make two equal
        // clears differ in the record.
        if ((clearFlags & kClearColor) != 0)
            m_Record.Add(color);
        if ((clearFlags & kClearDepth) != 0)
            m_Record.Add(depth);
        if ((clearFlags & kClearStencil) != 0)
            m_Record.Add(stencil);
        RecordWhereItWrites(m_Record);
        // The same states are forgotten as after a real clear, so the passes that follow start
        // from the same point in both modes.
        m_CurrentBlend = nullptr;
        m_CurrentDepth = nullptr;
        m_CurrentStencil = nullptr;
        return;
    }
    GLbitfield bits = 0;
    if (clearFlags & kClearColor)
    {
        // glClear obeys the write masks. A pass that turned colour writes off would otherwise make
        // this clear do nothing, so the mask is opened first, as for depth and stencil below.
        GLES_CHK(glClearColor(color[0], color[1], color[2], color[3]));
        GLES_CHK(glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE));
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (clearFlags & kClearDepth)
    {
        GLES_CHK(glClearDepthf(depth));
        GLES_CHK(glDepthMask(GL_TRUE));
        bits |= GL_DEPTH_BUFFER_BIT;
        // A clear of part of the target leaves the rest as it was; one to another depth leaves nothing known.
        constexpr int kWhole = 1 << 29;
        // Without a scissor the area runs from -2^29 to 2^29 on each axis, larger than a target
        // can be. Its side of 2^30 still fits an int.
        const GfxViewport cleared = m_ScissorOn ? m_ScissorRect : GfxViewport{-kWhole, -kWhole, 2 * kWhole, 2 * kWhole};
        // With 100 x 100 known at (0, 0), a far clear of 20 x 20 at (10, 10) changes nothing. One
        // of 100 x 100 at (50, 50) replaces the area, as one rectangle cannot hold the union.
        if (depth < 1.0f)
            m_DepthAtFar = {};
        else if (!Contains(m_DepthAtFar, cleared))
            m_DepthAtFar = cleared;
    }
    if (clearFlags & kClearStencil)
    {
        GLES_CHK(glClearStencil(stencil));
        GLES_CHK(glStencilMask(0xFF));
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    GLES_CHK(glClear(bits));
    // The masks are state objects' to set: make the next pass set them again.
    m_CurrentBlend = nullptr;
    // A null pointer matches no state object, so an equal state is not taken for one already set.
    m_CurrentDepth = nullptr;
    m_CurrentStencil = nullptr;
}

// Reads RGBA bytes of the bound framebuffer. The caller's buffer must hold width * height * 4
// bytes, and its content counts only when the result is true.
bool GfxDeviceGLES20::ReadPixels(int x, int y, int width, int height, std::uint8_t* rgba)
{
    if (m_IsRecording)
        RefuseRecord();
    if (rgba == nullptr || width <= 0 || height <= 0 || x < 0 || y < 0 || m_IsRecording)
        return false;
    // With an alignment of 1 the rows follow each other without padding.
    GLES_CHK(glPixelStorei(GL_PACK_ALIGNMENT, 1));
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return glGetError() == GL_NO_ERROR;
}

// The new name is bound at once only if the back buffer is the current target. Otherwise
// ApplyRenderTarget picks it up when the back buffer is next set.
void GfxDeviceGLES20::SetBackBufferFramebuffer(unsigned framebuffer)
{
    m_BackBufferFramebuffer = framebuffer;
    m_IsBackBufferGiven = true;
    if (m_ActiveColor[0] == nullptr && m_ActiveDepth == nullptr)
        ApplyRenderTarget();
}
