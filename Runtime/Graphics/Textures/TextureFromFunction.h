// Small engine-made textures filled pixel by pixel by a callback: 2D textures with 8-bit or 16-bit pixels, volumes,
// and cubemaps whose callback gets the direction of each texel. Every texture made here is hidden and kept
// (hide flags 13), has one image and is uploaded at once. Main thread only.
#pragma once

#include "Core/Math/Vector3f.h"
#include "Graphics/Textures/TextureFormat.h"

#include <cstdint>
#include <functional>

class Cubemap;
class Texture2D;
class Texture3D;

// (texture, first byte of the pixel, x, y, device width, device height).
using TexturePixelFunction = std::function<void(Texture2D*, std::uint8_t*, int, int, int, int)>;
using TexturePixel16Function = std::function<void(Texture2D*, std::uint16_t*, int, int, int, int)>;
// (texture, first byte of the voxel, x, y, z, width, height, depth).
using TextureVoxelFunction = std::function<void(Texture3D*, std::uint8_t*, int, int, int, int, int, int)>;
// (cubemap, first byte of the texel, direction of the texel from the centre).
using CubemapTexelFunction = std::function<void(Cubemap*, std::uint8_t*, const Vector3f&)>;

Texture2D* CreateTextureFromFunction(int width, int height, TextureFormat format, const TexturePixelFunction& fill,
                                     bool mipMapped);
Texture2D* CreateTextureFromFunction16(int width, int height, TextureFormat format, const TexturePixel16Function& fill,
                                       bool mipMapped);
// Null without 3D-texture support or when the texture cannot be made.
Texture3D* CreateTexture3DFromFunction(int width, int height, int depth, TextureFormat format,
                                       const TextureVoxelFunction& fill);
Cubemap* CreateCubemapFromFunction(int size, TextureFormat format, const CubemapTexelFunction& fill);

// The direction of texel (column, row) of face 0 to 5 (+X, -X, +Y, -Y, +Z, -Z) of a `width` x `height` face.
Vector3f GetCubemapTexelDirection(int face, int column, int row, int width, int height);
