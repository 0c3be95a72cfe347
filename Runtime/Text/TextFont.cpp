/*
 * Keeps a font's kerning pairs and advance factor and finds a pair's offset by binary search,
 * which works only on pairs handed over already sorted.
 */
#include "Text/TextFont.h"

#include <algorithm>

void TextFont::SetKerning(std::vector<KerningPair> pairs, float advanceFactor)
{
    m_Kerning = std::move(pairs);
    m_AdvanceFactor = advanceFactor;
}

float TextFont::GetKerning(std::uint16_t left, std::uint16_t right) const
{
    const std::pair<std::uint16_t, std::uint16_t> key{left, right};
    const auto found =
        std::lower_bound(m_Kerning.begin(), m_Kerning.end(), key,
                         [](const KerningPair& entry, const auto& wanted) { return entry.first < wanted; });
    // lower_bound may stop on a different pair.
    return found != m_Kerning.end() && found->first == key ? found->second : 0.0f;
}
