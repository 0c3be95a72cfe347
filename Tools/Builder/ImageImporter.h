// Turns a PNG, JPEG or SVG file of the content into a Texture2D asset, as a `NAME.texture.yaml` file describes it:
// the file beside it, the pixel format, mip maps, wrap and filter modes, whether scripts may read the pixels and, for
// SVG, the size to draw it at. SVG is drawn by librsvg. A missing or unreadable file stops the build.
#pragma once

#include "Tools/Builder/Document.h"

#include <filesystem>

#include "Graphics/Textures/ImageReference.h"

class Texture2D;

// Makes the texture as the first object of `document`.
Texture2D& ImportImage(Document& document, const SourceNode& description, const std::filesystem::path& folder);

// Draws the SVG at the given size, or at its own size when that is 0 x 0, into an RGBA32 image, bottom row first.
Image RasteriseSVG(const std::filesystem::path& path, int width, int height, const SourceNode& where);
