/*
 * Turns a texture property record into the values one texture unit needs, then hands them to the
 * device. PrepareTexEnvBinding settles the texture, matrix and flags, and ApplyTexEnvToDevice
 * sends them.
 */
#include "Graphics/Shaders/TextureBinding.h"

#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Shaders/PropertySheet.h"

#include <algorithm>

namespace Fenwright
{
void PrepareTexEnvBinding(TexEnv& texEnv, std::int32_t name, const PropertySheet& properties, TextureBinding& binding)
{
    binding = TextureBinding{};
    // The fallback is written into the record itself, so later binds find an ID already there.
    if (texEnv.effectiveTextureID == 0)
    {
        // Clamping keeps the index inside the default table, which has one entry per dimension.
        const int declared = std::clamp(texEnv.declaredDimension, 0, static_cast<int>(kTexDimAny));
        texEnv.effectiveTextureID = GetDefaultTextureIDs()[static_cast<std::size_t>(declared)];
        if (texEnv.currentDimension == kTexDimNone || texEnv.currentDimension == kTexDimAny)
            texEnv.currentDimension = kTexDim2D;
    }
    binding.textureID = texEnv.effectiveTextureID;
    binding.propertyName = name;
    binding.mipBias = texEnv.mipBias;
    bool identity = texEnv.identityMatrix;
    if (texEnv.matrixName != -1)
    {
        const std::span<const float> matrix = properties.GetMatrixProperty(texEnv.matrixName, 16);
        std::copy(matrix.begin(), matrix.end(), binding.matrix.begin());
        // The property's values are not inspected, so the matrix cannot be assumed to be identity.
        identity = false;
    }
    else
    {
        binding.matrix = texEnv.matrix;
    }
    if (texEnv.uvScale[0] != 1.0f || texEnv.uvScale[1] != 1.0f)
    {
        // Scales the first two rows, translation included: with scale 0.5 in x, elements 0 and 12
        // go from 2 and 0.5 to 1 and 0.25.
        for (std::size_t column = 0; column < 4; ++column)
        {
            binding.matrix[column * 4] *= texEnv.uvScale[0];
            binding.matrix[column * 4 + 1] *= texEnv.uvScale[1];
        }
        identity = false;
    }
    // A 2D texture with tex-gen mode 0 and an identity matrix packs to 0x102.
    binding.packed = static_cast<std::uint32_t>(texEnv.currentDimension & 0xF) |
                     static_cast<std::uint32_t>(texEnv.texGenMode & 0xF) << 4 | (identity ? 1u : 0u) << 8;
}
void ApplyTexEnvToDevice(int unit, int samplerUnit, const TextureBinding& binding)
{
    GfxDevice& device = GetGfxDevice();
    device.SetTexture(kShaderFragment, unit, samplerUnit, binding.textureID, binding.GetDimension(), binding.mipBias);
    if (unit >= 0 && unit < GfxDevice::kMaxSupportedTextureUnits)
        device.SetTextureTransform(unit, binding.GetDimension(), binding.GetTexGenMode(), binding.IsIdentityMatrix(),
                                   binding.matrix.data());
}

bool IsTextureDimensionSupported(int dimension)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (dimension == kTexDimCube)
        return caps.hasCubeMapTexture;
    if (dimension == kTexDim3D)
        return caps.has3DTexture;
    return true;
}
} // namespace Fenwright
