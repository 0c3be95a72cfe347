/*
 * Records which vertex source channel feeds each shader target, in an array indexed by target and
 * in two bit masks of the targets and sources in use. Single bindings go in through Bind, which
 * can check them against the allowed pairs first; Merge lays one set of bindings over another.
 * BindForTexGen chooses the binding that a texture generation mode needs and passes it to Bind.
 */
#include "Graphics/Shaders/ParserChannelBindings.h"

#include "Core/Text/Strings.h"
#include "Graphics/Shaders/ShaderErrors.h"

#include <string>

namespace Fenwright
{
namespace
{
// The source numbers equal the positions in the name table of GetShaderChannelFromName, so the two
// must change together.
constexpr int kSourceVertex = 0;
constexpr int kSourceNormal = 1;
constexpr int kSourceColor = 2;
constexpr int kSourceTexCoord = 3;
constexpr int kSourceTangent = 5;
constexpr int kTargetVertex = 1;
constexpr int kTargetColor = 2;
constexpr int kTargetNormal = 3;
constexpr int kTargetTexCoord = 4;
constexpr int kTargetTexCoord7 = 12;
constexpr int kTargetFirstAttr = 13;
constexpr int kTargetLastAttr = 28;
} // namespace

void ParserChannelBindings::Bind(int sourceChannel, int target, bool validate, ShaderErrors* errors)
{
    if (validate && !IsValidChannelBinding(sourceChannel, target, errors))
        return;
    // Applies even with validation off, since the target serves as array index and shift count
    // below.
    if (target < 0 || target >= kChannelTargetCount)
        return;
    source[static_cast<std::size_t>(target)] = sourceChannel;
    targetMask |= std::uint32_t{1} << target;
    // A source outside 0 to 31 is still recorded for its target but gets no bit, as such a shift
    // would be undefined. Bind(3, 5) stores 3 in source[5], and sets bit 5 of targetMask and bit 3
    // of sourceMask.
    if (sourceChannel >= 0 && sourceChannel < 32)
        sourceMask |= std::uint32_t{1} << sourceChannel;
}

void ParserChannelBindings::Merge(ParserChannelBindings& into, const ParserChannelBindings& from)
{
    for (int target = 0; target < kChannelTargetCount; ++target)
    {
        const int sourceChannel = from.source[static_cast<std::size_t>(target)];
        // -1 marks a target that `from` leaves unbound, so `into` keeps its own source there; for
        // targets bound in both, `from` wins.
        if (sourceChannel == -1)
            continue;
        into.source[static_cast<std::size_t>(target)] = sourceChannel;
        into.targetMask |= std::uint32_t{1} << target;
        if (sourceChannel < 32)
            into.sourceMask |= std::uint32_t{1} << sourceChannel;
    }
}

bool IsValidChannelBinding(int sourceChannel, int target, ShaderErrors* errors)
{
    // Attribute targets 13 to 28 take any source. Sources 3 to 5 may go to any target from 4 to
    // 12, so 4 to 9 is valid while 3 to 3 is not.
    const bool valid = (target >= kTargetFirstAttr && target <= kTargetLastAttr) ||
                       (sourceChannel == kSourceVertex && target == kTargetVertex) ||
                       (sourceChannel == kSourceNormal && target == kTargetNormal) ||
                       (sourceChannel == kSourceColor && target == kTargetColor) ||
                       (sourceChannel >= kSourceTexCoord && sourceChannel <= kSourceTangent &&
                        target >= kTargetTexCoord && target <= kTargetTexCoord7);
    if (!valid && errors)
    {
        errors->AddError("Invalid channel binding (" + std::to_string(sourceChannel) + " to " + std::to_string(target) +
                             ")",
                         0, false);
    }
    return valid;
}

int GetShaderChannelFromName(std::string_view name)
{
    constexpr std::string_view kNames[] = {"VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT"};
    for (int index = 0; index < 6; ++index)
    {
        if (StrICmp(name, kNames[index]) == 0)
            return index;
    }
    // Unknown names give -1, the same value that Merge reads as unbound.
    return -1;
}
void BindForTexGen(ParserChannelBindings& bindings, int texGen, int unit)
{
    constexpr int kSourceNormal = 1;
    constexpr int kSourceTexCoord = 3;
    constexpr int kTargetNormal = 3;
    constexpr int kTargetFirstTexCoord = 5;
    constexpr int kTexGenSphereMap = 1;
    constexpr int kTexGenObjectLinear = 2;
    constexpr int kTexGenCubeReflect = 4;
    constexpr int kTexGenCubeNormal = 5;
    // These three modes need the normal, whatever the unit. Object linear binds nothing here, and
    // the remaining modes read the first texture coordinate into the unit's own target: unit 2
    // goes to target 7.
    if (texGen == kTexGenSphereMap || texGen == kTexGenCubeReflect || texGen == kTexGenCubeNormal)
        bindings.Bind(kSourceNormal, kTargetNormal, false, nullptr);
    else if (texGen != kTexGenObjectLinear && unit >= 0 && kTargetFirstTexCoord + unit < kChannelTargetCount)
        bindings.Bind(kSourceTexCoord, kTargetFirstTexCoord + unit, false, nullptr);
}
} // namespace Fenwright
