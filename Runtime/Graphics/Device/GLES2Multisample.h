// The multisampled storage and the resolve that the OpenGL ES 2.0 device takes from the platform's context, which
// offers them on an OpenGL ES 3 context. Main thread only, with the device's context current.
#pragma once

// Whether the context gives multisampled renderbuffers and a framebuffer blit to resolve them.
bool HasMultisampledRenderbuffers();
// Storage of `samples` samples for the bound renderbuffer.
void StoreMultisampledRenderbuffer(int samples, unsigned internalFormat, int width, int height);
// Copies the colour of framebuffer `from` into framebuffer `to`, resolving its samples; the framebuffer bound
// before stays bound.
void ResolveFramebufferColor(unsigned from, unsigned to, int width, int height);
