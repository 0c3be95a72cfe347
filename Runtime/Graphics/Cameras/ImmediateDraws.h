// Draws outside the cameras' scene, at once: full-screen quads through a material (blits, for image effects). Each
// keeps the device's matrices and viewport as it found them. Main thread only, with a device.
#pragma once

#include "Core/Math/Vector2f.h"

#include <span>

class Material;
class RenderTexture;
class Texture;

// Draws a full-screen quad into `destination` (the screen for null; made the target first when `setTarget`) with
// every pass of the material for pass -1, or with that one pass. `source`, when the material has a main texture,
// becomes it. A pass the material does not have logs "Invalid pass number for Graphics.Blit" and draws nothing.
void BlitMaterial(Texture* source, RenderTexture* destination, Material& material, int pass, bool setTarget);

// The same with every pass, once for each offset, each moving the texture coordinates by that many texels.
void BlitMultiTap(Texture* source, RenderTexture* destination, Material& material, std::span<const Vector2f> offsets);

// The engine's plain copy material, made on first use and kept; null when the build has no copy shader.
Material* GetBlitCopyMaterial();
