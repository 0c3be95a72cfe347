// The names shaders had before they were renamed, with the names they have now, so that an old name still
// finds its shader. Old names are compared exactly; some start with a space.
#pragma once

#include <optional>
#include <string_view>

// The current name of a shader known by the old name `name`; none when it is no old name.
std::optional<std::string_view> FindCurrentShaderName(std::string_view name);
