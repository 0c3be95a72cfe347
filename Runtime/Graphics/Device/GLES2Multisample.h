// The multisampled storage, the resolve and the copy between framebuffers that the OpenGL ES 2.0 device takes from the
// platform's context, which offers them on an OpenGL ES 3 context. Main thread only, with the device's context
// current.
#pragma once

// Whether the context gives multisampled renderbuffers and a framebuffer blit to resolve them.
bool HasMultisampledRenderbuffers();
// Storage of `samples` samples for the bound renderbuffer.
void StoreMultisampledRenderbuffer(int samples, unsigned internalFormat, int width, int height);
// Copies the colour of framebuffer `from` into framebuffer `to`, resolving its samples; the framebuffer bound
// before stays bound.
void ResolveFramebufferColor(unsigned from, unsigned to, int width, int height);
// Copies the rectangle of the buffers in `mask` from framebuffer `from` to the same place in framebuffer `to`, with
// the scissor test off; the framebuffer bound before stays bound. False, with nothing logged, when the context has
// no framebuffer blit or refused this one (buffers of formats that differ).
bool CopyFramebufferRect(unsigned from, unsigned to, int x, int y, int width, int height, unsigned mask);
