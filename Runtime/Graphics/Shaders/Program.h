// One program slot of a pass: the variants of one GPU program, one for each combination of shader keywords
// the text was compiled for. At draw time the variant that best matches the enabled keywords is chosen:
// each keyword that both name adds 1 and each keyword the variant needs that is off costs 16; the first
// best variant wins. The choice is cached for an unchanged keyword mask. The GPU program of a variant is
// made by the device from its text; here a variant keeps what the text says it expects.
#pragma once

#include "Graphics/Shaders/ParseTree.h"
#include "Graphics/Shaders/ShaderTarget.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class GfxDevice;
class GpuProgram;
class ShaderErrors;

namespace Fenwright
{
class PropertySheet;

struct SubProgram
{
    ParserSubProgram source;
    ParserChannelBindings channelBindings;
    std::uint64_t keywordMask = 0;
    bool supported = true;
    // Made by the device from the text when there is a device, and again on the first use after it was given back
    // or when there was none.
    mutable std::unique_ptr<GpuProgram> gpuProgram;
    mutable bool needsGpuProgram = false;

    // The program on the device, made now if it is due.
    GpuProgram* GetGpuProgram(GfxDevice& device) const;
};

class Program
{
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Builds the variants from the parsed subprograms, registering every property they read in `usedProperties`.
    static std::shared_ptr<Program> Create(const ParserProgram& parsed, const ShaderTarget& target,
                                           std::set<std::int32_t>& usedProperties);

    // Offered and none refused.
    bool IsValid() const { return m_Offered && !m_Failed; }
    bool HasShadowVariants() const { return m_HasShadowVariants; }
    // The OR of the variants' channel source masks; computes the shadow-variant flag.
    std::uint32_t Finalize();
    // The variant for the keyword mask, or none.
    const SubProgram* GetMatchingSubProgram(std::uint64_t keywordMask) const;
    const std::vector<std::unique_ptr<SubProgram>>& GetVariants() const { return m_Variants; }
    // Binds, for every texture parameter of every variant, what its tex-gen mode needs on its unit.
    void AddTextureCoordinateBindings(ParserChannelBindings& bindings, const PropertySheet& properties) const;
    // Destroys every variant's GPU program on the device.
    void ReleaseGpuPrograms();

private:
    void AddSubProgram(std::unique_ptr<SubProgram> variant);

    std::vector<std::unique_ptr<SubProgram>> m_Variants;
    bool m_Offered = false;
    bool m_Failed = false;
    bool m_HasShadowVariants = false;
    mutable std::uint64_t m_CachedMask = 0;
    mutable int m_CachedIndex = -1;
};
} // namespace Fenwright
