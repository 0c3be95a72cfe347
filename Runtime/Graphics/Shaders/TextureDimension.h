// The dimension of a texture or of a texture property, with the names that messages use.
#pragma once

#include <string_view>

namespace Fenwright
{
enum TextureDimension
{
    kTexDimNone = 0,
    kTexDim1D = 1,
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCube = 4,
    kTexDimAny = 5,
};

constexpr std::string_view GetTextureDimensionName(int dimension)
{
    constexpr std::string_view kNames[] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
    return dimension >= 0 && dimension <= kTexDimAny ? kNames[dimension] : std::string_view("NONE");
}
} // namespace Fenwright
