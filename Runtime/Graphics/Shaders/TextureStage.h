// One fixed-function texture stage of a pass: the texture property that feeds it, an optional texture
// matrix property, a constant colour, and the colour and alpha combiners, each packed into one word:
// bits 24-31 scale (1, 2, 4), 16-23 first source, 8-15 operation, 0-7 second (or third) source.
// A source byte holds the input in bits 0-1 (previous, texture, constant, primary), bit 2 "take alpha"
// and bit 3 "one minus". The operation byte holds its form in bits 5-7 and an operand in bits 0-4.
#pragma once

#include "Graphics/Shaders/ShaderValues.h"

#include <cstdint>

namespace Fenwright
{
enum CombinerSource : std::uint32_t
{
    kCombinerPrevious = 0,
    kCombinerTexture = 1,
    kCombinerConstant = 2,
    kCombinerPrimary = 3,
    kCombinerAlphaBit = 4,
    kCombinerOneMinusBit = 8,
};

enum CombinerOperation : std::uint32_t
{
    kCombinerReplace = 0,
    kCombinerMultiply = 1,
    kCombinerAdd = 2,
    kCombinerAddSigned = 3,
    kCombinerSubtract = 4,
    kCombinerDot3 = 6,
    kCombinerDot3RGBA = 7,
    kCombinerLerpForm = 0x80,
    kCombinerMultiplyAddForm = 0xA0,
    kCombinerMultiplyAddSignedForm = 0xC0,
    kCombinerMultiplySubtractForm = 0xE0,
};

constexpr std::uint32_t MakeCombiner(std::uint32_t scale, std::uint32_t first, std::uint32_t operation,
                                     std::uint32_t second)
{
    return scale << 24 | first << 16 | operation << 8 | second;
}

struct TextureStage
{
    std::int32_t texture = -1;
    std::int32_t matrix = -1;
    std::uint32_t colorCombiner = MakeCombiner(1, kCombinerTexture, kCombinerReplace, kCombinerPrevious);
    std::uint32_t alphaCombiner =
        MakeCombiner(1, kCombinerTexture | kCombinerAlphaBit, kCombinerReplace, kCombinerPrevious | kCombinerAlphaBit);
    VectorVal constantColor = VectorVal::Literal(0, 0, 0, 0);
    bool hasConstantColor = false;

    bool operator==(const TextureStage&) const = default;
};
} // namespace Fenwright
