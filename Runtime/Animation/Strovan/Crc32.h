// The CRC-32 that names the animation runtime's values and that scripts reach as Animator.StringToHash: the
// reflected polynomial 0xEDB88320, initial value and final inversion 0xFFFFFFFF, one table lookup per byte.
#pragma once

#include <cstdint>
#include <string_view>

namespace strovan
{
std::uint32_t Crc32(std::string_view bytes);
}
