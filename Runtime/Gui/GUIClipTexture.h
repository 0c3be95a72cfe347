// The GUI clips without viewport or scissor: every quad it draws goes through a GUI shader that also samples a 16 x
// 16 alpha texture, transparent on its outer ring, through a texture matrix that maps the current clip rectangle
// onto the opaque interior. Changing the clip only reloads that matrix. Here too: the three GUI materials and the two
// drawing steps of styles (a bordered texture, a text). Everything is made on first use and kept. Main thread only.
#pragma once

#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Matrix4x4f.h"
#include "Core/Math/Rectf.h"

class GUIStyle;
class Material;
class Texture;
class Texture2D;
class TextMeshGenerator;

Texture2D* InitializeGUIClipTexture();
Material* GetGUIBlitMaterial();
Material* GetGUIBlendMaterial();
Material* GetGUITextMaterial();

// In the local coordinates of the innermost clip, as the GUI vertices are given.
void SetGUIClipRect(const Rectf& rect);
// The matrix that maps a point of `rect` into the clip texture's interior; for an empty rect one that maps every
// point onto the transparent ring.
Matrix4x4f CalcGUIClipTextureMatrix(const Rectf& rect);

// Nothing is drawn while the clip rect is empty.
void DrawGUIStyleTexture(const Rectf& rect, Texture* texture, const ColorRGBAf& color, float left, float right,
                         float top, float bottom);
void DrawGUIStyleText(const GUIStyle& style, const Rectf& rect, TextMeshGenerator& text);
