// What the GUI needs of a font to draw with it: its glyph packer for laying text out, and the texture its glyphs are
// in on the device (its own, or its material's "_MainTex"). Main thread only.
#pragma once

class DynamicFontTexture;
class Font;
class Texture;

// Null when the font cannot lay text out.
DynamicFontTexture* GetFontLayout(Font& font);
// Null when the font has no texture.
Texture* GetFontTexture(Font& font);
