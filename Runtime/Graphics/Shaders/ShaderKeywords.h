// Shader keywords: names that select a variant of a GPU program. Each name gets an index below 64 on first
// use, so that a set of keywords is one 64-bit mask. When the table is full, a new name gets 64, which is
// in no set. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr int kMaxShaderKeywords = 64;

// The index of `name`, added to the table when new; kMaxShaderKeywords when the table is full.
int GetShaderKeywordIndex(std::string_view name);
// The name of a keyword index; "" for one that no name has.
std::string GetShaderKeywordName(int index);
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
    bool operator==(const ShaderKeywordSet&) const = default;

private:
    std::uint64_t m_Mask = 0;
};
