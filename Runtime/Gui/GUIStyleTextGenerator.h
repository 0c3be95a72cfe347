// The laid-out text of a style's content, from the text-mesh cache: wrapped at the content width (less a scaled
// image to its left) when the style wraps. Main thread only.
#pragma once

#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Rectf.h"

#include <string>

class Font;
class TextMeshGenerator;
struct GUIContent;

// Null for an image-only wrapped style, without a font, or when the font cannot lay text out.
TextMeshGenerator* GetStyleTextGenerator(const Rectf& contentRect, const GUIContent& content, Font* font, int alignment,
                                         bool wordWrap, bool richText, ColorRGBA color, int fontSize, int fontStyle,
                                         int imagePosition);

// The text laid out with `font` under these settings; the shared step of the style generator and the measuring code.
TextMeshGenerator* GetFontTextGenerator(const std::u16string& text, Font* font, int alignment, float wrapWidth,
                                        bool richText, ColorRGBA color, int fontSize, int fontStyle);

// The frame that text-mesh entries are stamped with.
int GetTextMeshFrame();
