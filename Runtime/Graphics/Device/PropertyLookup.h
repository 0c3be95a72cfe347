// How the device reads a property for a program or a pass value: built-in ids from its block of built-in values,
// ordinary names from the property sheet (a float read as a vector gives it in every component), and the stated
// defaults otherwise: 0, (0, 0, 0, 0), the identity, no texture.
#pragma once

#include "Core/Math/Matrix4x4f.h"

#include <array>
#include <cstdint>

class BuiltinShaderParams;

namespace Fenwright
{
class PropertySheet;
struct TexEnv;
} // namespace Fenwright

std::array<float, 4> LookUpVectorProperty(std::int32_t name, const Fenwright::PropertySheet* properties,
                                          const BuiltinShaderParams& builtins);
float LookUpFloatProperty(std::int32_t name, const Fenwright::PropertySheet* properties,
                          const BuiltinShaderParams& builtins);
Matrix4x4f LookUpMatrixProperty(std::int32_t name, const Fenwright::PropertySheet* properties,
                                const BuiltinShaderParams& builtins);
// Null when neither the sheet nor the block has a texture record of that name.
const Fenwright::TexEnv* LookUpTexEnv(std::int32_t name, const Fenwright::PropertySheet* properties,
                                      const BuiltinShaderParams& builtins);
