// Shader tag ids: tag names and values ("Queue", "Transparent", "LightMode" ...) interned into small integers,
// without regard to the case of ASCII letters. Names and values share one table; a new text gets the number
// of texts registered before it; code that keeps a tag id for good keeps a KeptShaderTag, which follows the
// table across a cleanup. Main thread only.
#pragma once

#include "Graphics/Shaders/KeptName.h"

#include <cstdint>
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
// Forgets every tag; the next GetShaderTagID hands out ids afresh and the generation moves on.
void CleanupShaderTags();
// The count of cleanups so far, starting at 1.
std::uint32_t GetShaderTagGeneration();

// A tag kept in a static, whose id follows the table across a cleanup.
using KeptShaderTag = KeptName<&GetShaderTagID, &GetShaderTagGeneration>;
} // namespace Fenwright
