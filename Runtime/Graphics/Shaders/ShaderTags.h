// Shader tag ids: tag names and values ("Queue", "Transparent", "LightMode" ...) interned into small integers,
// without regard to the case of ASCII letters. Names and values share one table; a new text gets the number
// of texts registered before it. Main thread only.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Fenwright
{
// Tag id to tag id, in the order of the ids.
using ShaderTagMap = std::map<int, int>;

int GetShaderTagID(std::string_view text);
// The text first registered for `id`; "<unknown tag>" when none has it.
std::string GetShaderTagName(int id);
void CleanupShaderTags();
} // namespace Fenwright
