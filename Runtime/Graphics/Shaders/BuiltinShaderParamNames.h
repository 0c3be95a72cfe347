// The names of the device's built-in shader parameters: the vectors, matrices and textures whose values the
// device keeps in one block. A property id of a built-in class addresses its entry by index in these tables.
// An alias maps onto an entry of its table and takes that entry's id. The tables are constant.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace Fenwright
{
std::span<const std::string_view> GetBuiltinVectorNames();
std::span<const std::string_view> GetBuiltinMatrixNames();
std::span<const std::string_view> GetBuiltinTextureNames();

// Index of `name` in the vector (or matrix) table, following aliases; none when it is not built in.
std::optional<int> FindBuiltinVector(std::string_view name);
std::optional<int> FindBuiltinMatrix(std::string_view name);
std::optional<int> FindBuiltinTexture(std::string_view name);
} // namespace Fenwright
