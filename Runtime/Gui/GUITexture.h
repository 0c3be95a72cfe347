// Draws a texture into a screen rectangle as one quad, or as a nine-slice grid when borders are given so that the
// corners keep their pixel size while the edges and the centre stretch. The caller sets up the matrices. Main thread.
#pragma once

#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Rectf.h"

class Material;
class Texture;

namespace Fenwright
{
class PropertySheet;
}

// Null material: the shared GUI-texture material.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int left, int right, int top,
                    int bottom, ColorRGBA color, Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA color, Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, int left, int right, int top, int bottom,
                    ColorRGBA color, Material* material);

Material* GetGUITextureMaterial();
void SetGUITextureProperties(Fenwright::PropertySheet& properties, Texture* texture);
