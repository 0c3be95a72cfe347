// The process-wide state that every property look-up falls back on: the global property sheet, the values
// that the device keeps for its built-in parameters, one empty texture record for each dimension, and the
// global maximum level of detail. InitializeGlobals acts once; CleanupGlobals undoes it with the name, tag
// and keyword tables. Main thread only.
#pragma once

#include "Graphics/Shaders/TexEnv.h"

#include <array>
#include <climits>
#include <cstdint>
#include <memory>

class BuiltinShaderParams;

namespace Fenwright
{
class PropertySheet;
using Vector4 = std::array<float, 4>;
using Matrix4x4 = std::array<float, 16>;

// The current device's built-in values, or, while there is no device, a block of the same form.
BuiltinShaderParams& GetBuiltinShaderValues();
// The device texture that a texture property with none binds, by declared dimension; the built-in textures
// fill it.
std::array<std::uint32_t, kTexDimAny + 1>& GetDefaultTextureIDs();

void InitializeGlobals();
void CleanupGlobals();

PropertySheet& GetGlobalProperties();
// The record that answers a texture look-up nothing else answered, for dimensions 0 to 5.
TexEnv& GetDefaultTexEnv(int dimension);

constexpr int kNoMaximumLOD = INT_MAX;
int GetGlobalMaximumLOD();
void SetGlobalMaximumLODValue(int lod);

constexpr Matrix4x4 kIdentityMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
} // namespace Fenwright
