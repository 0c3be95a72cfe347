// Which vertex channel feeds which input of the device: for each target (the program's vertex inputs) the source
// channel, with bit masks of the targets bound and the sources used. A pass or a program variant hands one to every
// draw. A plain value, built once per pass and read per draw.
#pragma once

#include "Graphics/Device/VertexChannelLayout.h"

#include <array>
#include <cstdint>

namespace Fenwright
{
struct ParserChannelBindings;
}

enum VertexChannelTarget
{
    kTargetNone = 0,
    kTargetVertex = 1,
    kTargetColor = 2,
    kTargetNormal = 3,
    kTargetTexCoordAll = 4,
    kTargetTexCoord0 = 5,
    kTargetTexCoord7 = 12,
    kTargetAttr0 = 13,
    kTargetAttr15 = 28,
    kVertexChannelTargetCount = 29,
};

class VertexChannelBindings
{
public:
    VertexChannelBindings() { m_Source.fill(-1); }
    explicit VertexChannelBindings(const Fenwright::ParserChannelBindings& parsed);

    // Sources 0 to 5 (position, normal, colour, UV0, UV1, tangent) on targets Vertex, Normal, Color, TexCoord0,
    // TexCoord1 and TexCoord2.
    static VertexChannelBindings MakeDefault();

    void Bind(int sourceChannel, int target);
    void Unbind(int target);

    // -1 when the target is not bound.
    int GetSourceForTarget(int target) const
    {
        return target >= 0 && target < kVertexChannelTargetCount ? m_Source[target] : -1;
    }
    std::uint32_t GetTargetMask() const { return m_TargetMask; }
    std::uint32_t GetSourceMask() const { return m_SourceMask; }
    bool IsDefaultMapping() const { return m_IsDefault; }

    bool operator==(const VertexChannelBindings&) const = default;

private:
    void Recompute();

    std::array<std::int8_t, kVertexChannelTargetCount> m_Source;
    std::uint32_t m_TargetMask = 0;
    std::uint32_t m_SourceMask = 0;
    bool m_IsDefault = false;
};
