// What one texture unit receives when a texture property is bound: the device texture, the property it
// came from, its mip bias, dimension, tex-gen mode and texture matrix. A record is filled fresh for every
// bind and lives only for it.
#pragma once

#include <array>
#include <cstdint>

namespace Fenwright
{
class PropertySheet;
struct TexEnv;

struct TextureBinding
{
    std::uint32_t textureID = 0;
    std::int32_t propertyName = -1;
    float mipBias = 0.0f;
    // Bits 0-3 dimension, 4-7 tex-gen mode, 8 identity matrix.
    std::uint32_t packed = 0;
    std::array<float, 16> matrix{};

    int GetDimension() const { return static_cast<int>(packed & 0xF); }
    int GetTexGenMode() const { return static_cast<int>(packed >> 4 & 0xF); }
    bool IsIdentityMatrix() const { return (packed >> 8 & 1) != 0; }
};

// Fills `binding` from `texEnv`. A record with no texture takes the default texture of its declared
// dimension, and one of no or any dimension binds as 2D.
void PrepareTexEnvBinding(TexEnv& texEnv, std::int32_t name, const PropertySheet& properties, TextureBinding& binding);
// Binds the texture of `binding` to a unit of the current device, and for units 0 to 7 its transform.
void ApplyTexEnvToDevice(int unit, int samplerUnit, const TextureBinding& binding);
// Whether the current device can sample textures of `dimension`.
bool IsTextureDimensionSupported(int dimension);
} // namespace Fenwright
