// The OpenGL ES objects of one screen and how the engine renders into them. The engine may render at the screen's
// own size, at a smaller target size that is stretched onto the screen buffer at present, and multisampled; one main
// target framebuffer hides the three: `msaaFB` when it exists, else `targetFB`, else `systemFB`.
//
// `systemFB` is an own framebuffer whose colour is a texture of the window's size in the interface's orientation;
// presenting draws it to the window, turned to the orientation (0 means none was made). Multisampled colour and depth
// are renderbuffers with multisampled storage, resolved by a framebuffer blit. The record starts all zero; its owner,
// the display connection, gives it a context and builds it. Every operation runs in the surface's context and puts the
// previous one back. GL errors are printed and the sequence goes on. Main thread only.
#pragma once

#include "Platform/Displays/GlesSupport.h"

#include <cstdint>

struct VeltoRenderingSurface
{
    SDL_Window* layer = nullptr;
    GLContext context = nullptr;
    // The graphics device's records for the displayed colour buffer and the depth buffer; null until the device has
    // wrapped them.
    void* veltoColorBuffer = nullptr;
    void* veltoDepthBuffer = nullptr;

    GLuint systemFB = 0;
    GLuint systemColorTexture = 0;
    GLuint targetFB = 0;
    GLuint targetColorRT = 0;
    GLuint msaaFB = 0;
    GLuint msaaColorRB = 0;
    GLuint depthRB = 0;

    std::uint32_t systemW = 0;
    std::uint32_t systemH = 0;
    std::uint32_t targetW = 0;
    std::uint32_t targetH = 0;
    GLenum colorFormat = 0;
    GLenum depthFormat = 0;
    std::int32_t msaaSamples = 0;
    bool use32bitColor = false;
    bool use24bitDepth = false;
    bool allowScreenshot = false;
};

// The colour format of the renderbuffers: RGBA8 or RGB565.
GLenum ChooseColorFormat(bool use32bitColor);
// Depth 24 with stencil 8 where packed depth-stencil exists, else depth 24, or depth 16.
GLenum ChooseDepthFormat(bool use24bitDepth, bool isPackedDepthStencilSupported);

void BuildScreenSurface(VeltoRenderingSurface& surface);
void DestroyScreenSurface(VeltoRenderingSurface& surface);
void BuildTargetSurface(VeltoRenderingSurface& surface);
void DestroyTargetSurface(VeltoRenderingSurface& surface);
void BuildDepthBuffer(VeltoRenderingSurface& surface);
void DestroyDepthBuffer(VeltoRenderingSurface& surface);

GLuint GetMainTargetFramebuffer(const VeltoRenderingSurface& surface);
// Binds the main target framebuffer and records it as the device's current framebuffer.
void BindMainTargetFramebuffer(VeltoRenderingSurface& surface);
// The viewport over the whole target.
void SetTargetViewport(const VeltoRenderingSurface& surface);
// The framebuffer the device renders into, as the shell last bound it.
GLuint GetCurrentTargetFramebuffer();
// Told the framebuffer each time the shell binds a main target, so the graphics device takes it as its back buffer.
using TargetFramebufferListener = void (*)(GLuint framebuffer);
void SetTargetFramebufferListener(TargetFramebufferListener listener);

// Wraps the surface's colour and depth buffers into the graphics device's render-surface records, or releases them.
// The player installs the device's operations once the device exists; until then the records stay null.
struct DeviceSurfaceOperations
{
    void* (*wrapColorBuffer)(void* previous, GLuint texture, GLuint renderbuffer, int width, int height,
                             bool use32bitColor) = nullptr;
    void* (*wrapDepthBuffer)(void* previous, GLuint texture, GLuint renderbuffer, int width, int height,
                             bool use24bitDepth) = nullptr;
    void (*destroyBuffer)(void* record) = nullptr;
};
void SetDeviceSurfaceOperations(const DeviceSurfaceOperations& operations);
void RegisterDeviceSurfaces(VeltoRenderingSurface& surface);
void ReleaseDeviceSurfaces(VeltoRenderingSurface& surface);

// A pending screenshot is captured from the finished frame, with the framebuffer that holds it bound. The player
// installs both; without them nothing is captured.
struct ScreenshotOperations
{
    bool (*isPending)() = nullptr;
    void (*captureNow)() = nullptr;
};
void SetScreenshotOperations(const ScreenshotOperations& operations);

// The framebuffer that holds the finished frame: the target's when the engine renders at another size, else the
// screen buffer.
GLuint GetFinishedFrameFramebuffer(const VeltoRenderingSurface& surface);
// Resolves a multisampled frame into the framebuffer that holds the finished frame; nothing without multisampling.
// Leaves that framebuffer bound for reading and drawing either way.
void ResolveMultisampledFrame(VeltoRenderingSurface& surface);

// Resolve, screenshot, stretch onto the screen buffer and discard, before the screen buffer is shown.
void FinishSurfaceForPresent(VeltoRenderingSurface& surface, const VeltoRenderingSurface& mainSurface);

// Stretches `texture` of the target size onto the whole bound framebuffer of the screen size.
void BlitLowerResolution(GLuint texture, std::uint32_t targetW, std::uint32_t targetH, std::uint32_t screenW,
                         std::uint32_t screenH);

// For the graphics device copying from the screen: resolves the main surface's multisampled buffer into the given
// framebuffer with the given attachments (0 for none). 1 when it resolved, 0 when there was nothing to do.
int ResolveMainSurfaceInto(GLuint framebuffer, GLuint colorTexture, GLuint colorRenderbuffer, GLuint depthTexture,
                           GLuint depthRenderbuffer);
int WouldResolveMainSurfaceInto(GLuint framebuffer);
bool IsMainContextES2();
// Set by the display manager: the surface of the main screen, or null.
void SetMainSurface(VeltoRenderingSurface* surface);
VeltoRenderingSurface* GetMainSurface();
