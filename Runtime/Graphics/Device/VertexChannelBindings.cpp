/*
 * Maps each vertex target to the source channel that feeds it, with -1 for none. Construction from
 * parsed bindings, the default set and each accepted bind or unbind write this map and then call
 * `Recompute`, which derives both masks and the default flag from it.
 */
#include "Graphics/Device/VertexChannelBindings.h"

#include "Graphics/Shaders/ParserChannelBindings.h"

namespace
{
// Indexed by source channel and holding targets, the reverse direction of `m_Source`.
constexpr int kDefaultTargets[kChannelCount] = {kTargetVertex,    kTargetNormal,        kTargetColor,
                                                kTargetTexCoord0, kTargetTexCoord0 + 1, kTargetTexCoord0 + 2};
}

VertexChannelBindings::VertexChannelBindings(const Fenwright::ParserChannelBindings& parsed)
{
    m_Source.fill(-1);
    for (int target = 0; target < kVertexChannelTargetCount; ++target)
    {
        // A target outside the parsed mask keeps the -1 from the fill, whatever its source entry
        // says.
        if (parsed.targetMask & (std::uint32_t{1} << target))
            m_Source[static_cast<std::size_t>(target)] = static_cast<std::int8_t>(parsed.source[target]);
    }
    Recompute();
}

VertexChannelBindings VertexChannelBindings::MakeDefault()
{
    VertexChannelBindings bindings;
    for (int channel = 0; channel < kChannelCount; ++channel)
        bindings.m_Source[static_cast<std::size_t>(kDefaultTargets[channel])] = static_cast<std::int8_t>(channel);
    bindings.Recompute();
    return bindings;
}

void VertexChannelBindings::Bind(int sourceChannel, int target)
{
    if (target < 0 || target >= kVertexChannelTargetCount)
        return;
    m_Source[static_cast<std::size_t>(target)] = static_cast<std::int8_t>(sourceChannel);
    Recompute();
}

void VertexChannelBindings::Unbind(int target)
{
    if (target < 0 || target >= kVertexChannelTargetCount)
        return;
    m_Source[static_cast<std::size_t>(target)] = -1;
    Recompute();
}

void VertexChannelBindings::Recompute()
{
    m_TargetMask = 0;
    m_SourceMask = 0;
    for (int target = 0; target < kVertexChannelTargetCount; ++target)
    {
        const int source = m_Source[static_cast<std::size_t>(target)];
        if (source < 0)
            continue;
        m_TargetMask |= std::uint32_t{1} << target;
        // A source of `kChannelCount` or more still marks its target as bound but adds no channel
        // to the source mask.
        if (source < kChannelCount)
            m_SourceMask |= ChannelBit(source);
    }
    m_IsDefault = true;
    for (int target = 0; target < kVertexChannelTargetCount; ++target)
    {
        const int source = m_Source[static_cast<std::size_t>(target)];
        // Unbound targets do not matter, so a subset of the default pairs still counts as default;
        // one channel sent elsewhere clears the flag. The range test comes first because it guards
        // the table index.
        if (source >= 0 && (source >= kChannelCount || kDefaultTargets[source] != target))
            m_IsDefault = false;
    }
}
