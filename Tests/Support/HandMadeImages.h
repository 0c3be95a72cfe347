// Image files put together byte by byte in the tests, independently of the engine's own writers: PNG chunks with
// zlib's deflate and checksum, and JPEG files made by the `cjpeg` tool from a hand-written PPM.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace HandMade
{
using Bytes = std::vector<std::uint8_t>;

// A PNG of the given colour type and bit depth whose rows (each without its filter byte) are given top row first.
// Optional palette (PLTE) and transparency (tRNS) chunks, and a gamma (gAMA) chunk of `gamma` x 100000 when it is
// not 0. `interlaced` only sets the header flag: the rows are then those of the passes, in pass order.
Bytes MakePNG(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType, const std::vector<Bytes>& rows,
              const Bytes& palette = {}, const Bytes& transparency = {}, std::uint32_t gamma = 0,
              bool interlaced = false);

// RGB pixels, top row first, three bytes each, as a JPEG of the tool's; empty when the tool is missing.
Bytes MakeJPEG(int width, int height, const Bytes& rgb, bool grayscale, const std::string& folder);
} // namespace HandMade
