// The state of one texture property: what is bound and what it accepts, its placement, its texture matrix
// (or the matrix property to read it from), its tex-gen mode and its default texture. Binding it on the
// device is the device layer's; this record is what the shader and the material keep.
#pragma once

#include "Graphics/Shaders/TextureDimension.h"

#include <array>
#include <cstdint>

namespace Fenwright
{
struct TexEnv
{
    TexEnv();

    int currentDimension = kTexDimNone;
    int declaredDimension = kTexDimAny;
    std::uint32_t assignedTextureID = 0;
    std::uint32_t effectiveTextureID = 0;
    float* scaleOffsetCompanion = nullptr;
    float* texelSizeCompanion = nullptr;
    std::array<float, 2> uvScale{1.0f, 1.0f};
    float mipBias = 0.0f;
    std::array<float, 16> matrix{};
    std::int32_t matrixName = -1;
    // Scale x, scale y, offset x, offset y.
    std::array<float, 4> placement{1.0f, 1.0f, 0.0f, 0.0f};
    bool identityMatrix = true;
    int texGenMode = 0;
    std::int32_t defaultTextureName = -1;
};
} // namespace Fenwright
