// Draws a texture into a screen rectangle as one quad, or, with borders, as a grid of nine in which the corners keep
// their pixel size and the edges and centre stretch. The caller has set the matrices; this only makes the geometry,
// binds the texture to the material and draws every pass. Without a material the shared GUI texture material draws.
// Main thread only.
#pragma once

#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Rectf.h"

class Material;
class Texture;

namespace Fenwright
{
class PropertySheet;
}

// The source rectangle is in texture coordinates; borders are in texture pixels.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder, int rightBorder,
                    int topBorder, int bottomBorder, ColorRGBA color, Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA color, Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, int leftBorder, int rightBorder, int topBorder,
                    int bottomBorder, ColorRGBA color, Material* material);

// Made on first use from the built-in "Internal-GUITexture.shader"; null when that is missing.
Material* GetGUITextureMaterial();
// Binds the texture as "_MainTex" at its full extent.
void SetGUITextureProperties(Fenwright::PropertySheet& properties, Texture& texture);
