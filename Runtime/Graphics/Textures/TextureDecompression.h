// Software decoders of the block-compressed texture formats, for devices that cannot sample them and for reading
// their pixels back. Every decoder writes `RGBA32` pixels (bytes red, green, blue, alpha, rows packed, row 0 first as
// in the source) and reads no more than the `sourceSize` bytes it is given: blocks that lie past the end read as
// zeros, and texels outside the destination are dropped. Stateless; any thread.
#pragma once

#include "Graphics/Textures/TextureFormat.h"

#include <cstddef>
#include <cstdint>

// The ETC2 decoders: 8-byte blocks (16 for RGBA8: EAC alpha, then colour), ceil(width / 4) to a block row; the
// destination is `width` x `height`.
void DecodeETC2RGBImage(std::uint8_t* destination, const std::uint8_t* source, std::size_t sourceSize, int width,
                        int height);
void DecodeETC2RGBA1Image(std::uint8_t* destination, const std::uint8_t* source, std::size_t sourceSize, int width,
                          int height);
void DecodeETC2RGBA8Image(std::uint8_t* destination, const std::uint8_t* source, std::size_t sourceSize, int width,
                          int height);

// Decodes a level of `width` x `height` texels of any compressed format into a destination of `destinationWidth` x
// `destinationHeight` pixels; false, with the destination untouched, for a format that has no decoder.
bool DecompressTextureImage(TextureFormat format, int width, int height, const std::uint8_t* source,
                            std::size_t sourceSize, int destinationWidth, int destinationHeight,
                            std::uint8_t* destination);
// The same, for the read-back path, which passes one more argument that the decoders do not need.
bool DecompressTextureImage(TextureFormat format, int width, int height, const std::uint8_t* source,
                            std::size_t sourceSize, int destinationWidth, int destinationHeight,
                            std::uint8_t* destination, int unused);
