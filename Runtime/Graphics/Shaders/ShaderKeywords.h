// Shader keywords: names that select a variant of a GPU program. Each name gets an index below 64 on first
// use, so that a set of keywords is one 64-bit mask. When the table is full, a new name gets 64, which is
// in no set. The table opens with the built-in names at fixed indices: the light code sets the bits of
// SPOT to POINT_COOKIE (0 to 4) without looking them up. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr int kMaxShaderKeywords = 64;

// The built-in keywords, at the indices they always hold.
enum BuiltinShaderKeyword
{
    kKeywordSpot = 0,
    kKeywordDirectional = 1,
    kKeywordDirectionalCookie = 2,
    kKeywordPoint = 3,
    kKeywordPointCookie = 4,
    kKeywordShadowsOff = 5,
    kKeywordShadowsDepth = 6,
    kKeywordShadowsScreen = 7,
    kKeywordShadowsCube = 8,
    kKeywordShadowsSoft = 9,
    kKeywordShadowsSplitSpheres = 10,
    kKeywordShadowsNative = 11,
    kKeywordLightmapOff = 12,
    kKeywordLightmapOn = 13,
    kKeywordDirLightmapOff = 14,
    kKeywordDirLightmapOn = 15,
    kKeywordVertexLightOn = 16,
    kKeywordSoftParticlesOn = 17,
    kKeywordHdrLightPrePassOn = 18,
    kBuiltinShaderKeywordCount = 19,
};

// The index of `name`, added to the table when new; kMaxShaderKeywords when the table is full.
int GetShaderKeywordIndex(std::string_view name);
// Creates the table with the built-in names; GetShaderKeywordIndex does it when no table exists.
void InitShaderKeywords();
// Destroys the table; a later look-up starts a fresh one with the built-in names only. The global set keeps its
// built-in keywords, whose indices never change, and drops the others, whose indices the next table gives to
// other names.
void CleanupShaderKeywords();

class ShaderKeywordSet
{
public:
    void Enable(int index)
    {
        if (index >= 0 && index < kMaxShaderKeywords)
            m_Mask |= std::uint64_t{1} << index;
    }
    void Disable(int index)
    {
        if (index >= 0 && index < kMaxShaderKeywords)
            m_Mask &= ~(std::uint64_t{1} << index);
    }
    bool IsEnabled(int index) const { return index >= 0 && index < kMaxShaderKeywords && (m_Mask >> index & 1) != 0; }
    void Reset() { m_Mask = 0; }
    std::uint64_t GetMask() const { return m_Mask; }
    void SetMask(std::uint64_t mask) { m_Mask = mask; }
    // Word 0 holds keywords 0 to 31, word 1 keywords 32 to 63.
    std::uint32_t GetWord(int word) const { return static_cast<std::uint32_t>(m_Mask >> (word * 32)); }
    void Union(const ShaderKeywordSet& other) { m_Mask |= other.m_Mask; }
    bool operator==(const ShaderKeywordSet&) const = default;

private:
    std::uint64_t m_Mask = 0;
};

// The keywords the render loops enable before drawing; every pass application reads it. Empty at start.
ShaderKeywordSet& GetGlobalShaderKeywords();
