// Which of a camera's draws magnify their main texture everywhere: such a draw reads the base level of the texture's
// mip chain alone, and sampling it without the chain gives the same pixels for less work on the software driver.
// Main thread only.
#pragma once

#include <cstdint>

struct GfxViewport;
struct RenderEntry;
class Matrix4x4f;

// The device texture of the entry's main texture when every triangle of its draw shows it magnified, more than
// `kMagnifiedTexelsPerPixel` apart, and it has a mip chain; 0 otherwise. A pass says that its vertices lie where the
// model-view-projection matrix puts them with the tag "Placement" = "ModelViewProjection", and that it samples the
// main texture, as the material shows it, at the first texture coordinates with the tag "MainTexCoords" =
// "TexCoord0". Only a mesh renderer without custom properties or a static batch, whose material has one such pass and
// whose mesh has at most 64 triangles, kept on the processor, all lying under one w (as an orthographic camera puts
// them), is judged. `worldToClip` is the camera's, `viewport` the rectangle it draws in.
std::uint32_t MagnifiedTextureOf(const RenderEntry& entry, const Matrix4x4f& worldToClip, const GfxViewport& viewport);

// Texels of the base level per pixel below which a triangle counts as magnified: well under one, so that the
// driver's estimate of the level of detail, which may overstate it by up to a square root of two, still finds
// magnification.
inline constexpr float kMagnifiedTexelsPerPixel = 0.7f;
