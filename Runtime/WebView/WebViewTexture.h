// The texture a web view's picture goes to: made hidden, kept across level loads, never saved, with no mipmaps and
// no wrapping, and drawn into a screen rectangle over the frame. Main thread only.
#pragma once

#include "WebView/PageCanvas.h"

class Material;
class Texture2D;

// The texture given, or a new one when it is null or of another size, filled with the canvas. Null for an empty
// canvas or without graphics.
Texture2D* UploadWebViewTexture(Texture2D* texture, const PageCanvas& canvas);
void DestroyWebViewTexture(Texture2D*& texture);

// The texture drawn at a rectangle of screen pixels from the top left, blended over the frame. The device's matrices
// and viewport are put back afterwards. Without a material the GUI's texture material draws.
void DrawWebViewTexture(Texture2D& texture, const PageRect& screenRect, int screenWidth, int screenHeight,
                        Material* material = nullptr);
