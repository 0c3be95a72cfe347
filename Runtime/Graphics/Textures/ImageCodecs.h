// PNG and JPEG bytes to and from images, through libpng and libjpeg. Decoded images come out bottom row first, as
// every image of the engine: PNG as ARGB32 (alpha, red, green, blue), JPEG as RGB24. Decoding refuses sides above
// a limit before it allocates. The libraries' errors end the call with false; nothing throws. Any thread.
#pragma once

#include "Graphics/Textures/ImageReference.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// True when bytes were produced. Colour formats without alpha are written as RGB, every other as RGBA.
bool EncodeImageToPNG(const ImageReference& image, std::vector<std::uint8_t>& output);
bool EncodeImageToPNGString(const ImageReference& image, std::string& output);

// Whether the bytes start like a file of that kind.
bool HasPNGSignature(const std::uint8_t* data, std::size_t size);
bool HasJPEGSignature(const std::uint8_t* data, std::size_t size);

bool DecodePNG(const std::uint8_t* data, std::size_t size, int maxSide, Image& image);
bool DecodeJPEG(const std::uint8_t* data, std::size_t size, int maxSide, Image& image);
