// Writes an image as a 24-bit RGB PNG file, by way of a temporary file beside it, so the file is whole or absent.
// Any thread.
#pragma once

#include "Platform/PlatformDevice.h"

#include <string>

// Empty on success, else why not.
std::string WritePngFile(const std::string& path, const RgbImage& image);
