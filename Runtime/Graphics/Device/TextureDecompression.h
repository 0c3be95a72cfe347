// The software decoder the device falls back on for a compressed texture format its driver cannot sample. The
// texture code installs it at start-up; until then such formats are refused. Any thread may decode.
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes one level of `format` into RGBA32 bytes, width x height, bottom row first. False when it cannot.
using DecompressTextureFunction = bool (*)(int format, int width, int height, const std::uint8_t* data,
                                           std::size_t dataSize, std::uint8_t* rgba);

void SetTextureDecompressor(DecompressTextureFunction function);
DecompressTextureFunction GetTextureDecompressor();
