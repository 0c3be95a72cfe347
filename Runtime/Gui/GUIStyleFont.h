// What the GUI needs of a font to draw with it: what text layout reads of it, and the texture its glyphs are
// in on the device (its own, or its material's "_MainTex"). Main thread only.
#pragma once

class TextFont;
class Font;
class Texture;

// Null when the font cannot lay text out.
TextFont* GetFontLayout(Font& font);
// Null when the font has no texture.
Texture* GetFontTexture(Font& font);
