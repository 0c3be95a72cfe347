// Which vertex channel feeds which program input, as a shader text states it: the source channel of each
// target (VERTEX 0, NORMAL 1, COLOR 2, TEXCOORD 3, TEXCOORD1 4, TANGENT 5; -1 none), with masks of the
// targets bound and the sources used. Targets are 1 Vertex, 2 Color, 3 Normal, 4 TexCoord, 5-12 TexCoord0-7
// and 13-28 Attr0-15.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

class ShaderErrors;

namespace Fenwright
{
constexpr int kChannelTargetCount = 29;

struct ParserChannelBindings
{
    ParserChannelBindings() { source.fill(-1); }

    // Records source for target; with `validate`, an invalid pair is reported and not recorded.
    void Bind(int sourceChannel, int target, bool validate, ShaderErrors* errors);
    // Copies every bound target of `from` into `into`.
    static void Merge(ParserChannelBindings& into, const ParserChannelBindings& from);

    std::array<int, kChannelTargetCount> source;
    std::uint32_t targetMask = 0;
    std::uint32_t sourceMask = 0;

    bool operator==(const ParserChannelBindings&) const = default;
};

// Whether the pair may be bound; otherwise adds "Invalid channel binding (%d to %d)" at line 0.
bool IsValidChannelBinding(int sourceChannel, int target, ShaderErrors* errors);
// Binds what a texture with tex-gen mode `texGen` needs on texture unit `unit`: the normal for sphere and cube
// maps, nothing for object-linear coordinates, else the first texture coordinates.
void BindForTexGen(ParserChannelBindings& bindings, int texGen, int unit);
// "VERTEX" 0 ... "TANGENT" 5 without regard to case; -1 for any other name.
int GetShaderChannelFromName(std::string_view name);
} // namespace Fenwright
