/*
 * Hands out keyword indices in order of first use and finds them again through a map, while a
 * separate global set records which keywords are enabled.
 */
#include "Graphics/Shaders/ShaderKeywords.h"

#include <map>
#include <memory>
#include <vector>

namespace
{
struct KeywordTable
{
    std::map<std::string, int, std::less<>> indices;
    std::vector<std::string> names;
};

// A name's place here becomes its index, so the order must match BuiltinShaderKeyword.
constexpr std::string_view kBuiltinKeywords[kBuiltinShaderKeywordCount] = {
    "SPOT",           "DIRECTIONAL",      "DIRECTIONAL_COOKIE",    "POINT",
    "POINT_COOKIE",   "SHADOWS_OFF",      "SHADOWS_DEPTH",         "SHADOWS_SCREEN",
    "SHADOWS_CUBE",   "SHADOWS_SOFT",     "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE",
    "LIGHTMAP_OFF",   "LIGHTMAP_ON",      "DIRLIGHTMAP_OFF",       "DIRLIGHTMAP_ON",
    "VERTEXLIGHT_ON", "SOFTPARTICLES_ON", "HDR_LIGHT_PREPASS_ON"};

std::unique_ptr<KeywordTable> g_Keywords;
ShaderKeywordSet g_GlobalKeywords;
} // namespace

void InitShaderKeywords()
{
    // The table must exist before the loop, or GetShaderKeywordIndex would find none and call this
    // function again without end.
    g_Keywords = std::make_unique<KeywordTable>();
    for (std::string_view name : kBuiltinKeywords)
        GetShaderKeywordIndex(name);
}

ShaderKeywordSet& GetGlobalShaderKeywords()
{
    return g_GlobalKeywords;
}

int GetShaderKeywordIndex(std::string_view name)
{
    if (!g_Keywords)
        InitShaderKeywords();
    if (auto found = g_Keywords->indices.find(name); found != g_Keywords->indices.end())
        return found->second;
    // Tested after the look-up, so names already in a full table still get their index.
    if (g_Keywords->names.size() >= kMaxShaderKeywords)
        return kMaxShaderKeywords;
    const int index = static_cast<int>(g_Keywords->names.size());
    g_Keywords->names.emplace_back(name);
    g_Keywords->indices.emplace(std::string(name), index);
    return index;
}

void CleanupShaderKeywords()
{
    g_Keywords.reset();
    // Bits 0 to 18 set: 2^19 - 1 = 0x7FFFF.
    constexpr std::uint64_t kBuiltinMask = (std::uint64_t{1} << kBuiltinShaderKeywordCount) - 1;
    g_GlobalKeywords.SetMask(g_GlobalKeywords.GetMask() & kBuiltinMask);
}
