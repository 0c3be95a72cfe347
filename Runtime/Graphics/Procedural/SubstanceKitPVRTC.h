// The generator's PVRTC encoder, 4 bits a texel: each 4 x 4 block takes the average of its texels as both of its
// colours, with every modulation weight 0. Decoders blend the colours of neighbouring blocks, so the result is a
// smooth, slightly blurred copy of the image; flat areas come out exact to 5 bits a channel.
#pragma once

#include <cstdint>
#include <vector>

namespace SubstanceKitPVRTC
{
// Appends one level of RGBA bytes (row 0 at the bottom), at least 8 x 8 blocks' worth of texels as the format stores.
void AppendLevel(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& out);
} // namespace SubstanceKitPVRTC
