// Turns PNG or JPEG bytes into the pixels of a `Texture2D`: JPEG is tried first, then PNG. Bytes that neither
// decodes leave the texture as an 8 x 8 placeholder and the call answers false. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

class Texture2D;

// `compress` is honoured only where the device offers compression, which no device of this engine does.
bool LoadImageIntoTexture(Texture2D& texture, const std::uint8_t* data, std::size_t size, bool compress,
                          bool makeNoLongerReadable);
