/*
 * Turns the parsed texts of one program slot into keyword variants and picks one of them for a
 * keyword mask. Create drops the texts the shader target can't take, keeps at most one variant for
 * a mask and registers the properties it reads; Finalize afterwards gathers channels and shadow
 * keywords. GPU programs are made while building if there is a device, else on first use. The
 * const lookups write mutable state, so they must not run on two threads at once.
 */
#include "Graphics/Shaders/Program.h"

#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/ShaderKeywords.h"

#include <bit>
#include <climits>
#include <cstring>
#include <map>

namespace Fenwright
{
namespace
{
// With keywords A and B on, a variant of A and B scores 2, one of A alone 1, and one of A and C 1
// - 16 = -15, below the 0 of a variant without keywords.
constexpr int kMissingKeywordCost = 16;
constexpr int kPositionSource = 0;
constexpr int kPositionTarget = 1;

// An index outside the mask reads as not set. The range test must come first, because shifting by
// a negative count or by 64 or more is undefined.
bool MaskHas(std::uint64_t mask, int keyword)
{
    return keyword >= 0 && keyword < kMaxShaderKeywords && (mask >> keyword & 1) != 0;
}

std::unique_ptr<SubProgram> MakeVariant(const ParserSubProgram& parsed, const ShaderTarget& target,
                                        std::set<std::int32_t>& usedProperties)
{
    auto variant = std::make_unique<SubProgram>();
    variant->source = parsed;
    variant->keywordMask = parsed.keywordMask;
    variant->channelBindings = parsed.channelBindings;
    if (variant->channelBindings.targetMask == 0)
        variant->channelBindings.Bind(kPositionSource, kPositionTarget, false, nullptr);
    auto use = [&usedProperties](const std::string& name) {
        const std::int32_t id = FastPropertyName::Init(name);
        if (!FastPropertyName::IsBuiltin(id))
            usedProperties.insert(id);
    };
    for (const auto& parameter : parsed.vectorParams)
        use(parameter.name);
    for (const auto& parameter : parsed.matrixParams)
        use(parameter.name);
    for (const auto& parameter : parsed.textureParams)
        use(parameter.name);
    if (static_cast<int>(parsed.textureParams.size()) > target.textureUnits)
        variant->supported = false;
    if (IsGfxDevice())
    {
        GfxDevice& device = GetGfxDevice();
        // The program is made even when the variant has too many textures; it is then marked
        // unsupported as well, so that both records agree.
        variant->gpuProgram = device.CreateGpuProgram(parsed, nullptr);
        if (!variant->gpuProgram || !variant->gpuProgram->IsSupported())
            variant->supported = false;
        else if (!variant->supported)
            variant->gpuProgram->SetNotSupported();
    }
    else
    {
        // Without a device, support is judged by the texture count alone and creation waits for
        // GetGpuProgram.
        variant->needsGpuProgram = variant->supported;
    }
    return variant;
}
} // namespace

namespace
{
ShaderTarget g_ShaderTarget;
ShaderTarget g_DeviceTarget;
} // namespace

ShaderTarget MakeShaderTarget(const GraphicsCaps& caps, int rendererKind)
{
    ShaderTarget target;
    target.rendererKind = rendererKind;
    target.textureUnits = caps.maxTexUnits;
    target.nativeShadowMaps = caps.hasNativeShadowMap;
    target.colorBlendFactors = caps.hasColorBlendFactors;
    target.separateAlphaBlend = caps.hasSeparateAlphaBlend;
    target.blendSubtract = caps.hasBlendSub;
    target.blendMinMax = caps.hasBlendMinMax;
    target.renderTextures = caps.hasRenderToTexture;
    target.nonPowerOfTwoRenderTextures = caps.npotRT;
    return target;
}

const ShaderTarget& GetShaderTarget()
{
    if (!IsGfxDevice())
        return g_ShaderTarget;
    // The shared object is refilled on each call with a device, so a reference held from earlier
    // shows the new values. What SetShaderTarget stored has no effect while a device exists.
    g_DeviceTarget = MakeShaderTarget(GetGraphicsCaps(), GetGfxDevice().GetRenderer());
    return g_DeviceTarget;
}

void SetShaderTarget(const ShaderTarget& target)
{
    g_ShaderTarget = target;
}

bool AcceptsProgramText(const ShaderTarget& target, const char* text)
{
    // The longer prefix goes first, since the test below would turn it away with the other texts
    // that start with two exclamation marks.
    if (std::strncmp(text, "!!GLES", 6) == 0)
        return target.rendererKind == kRendererGLES2;
    return std::strncmp(text, "!!", 2) != 0;
}

std::shared_ptr<Program> Program::Create(const ParserProgram& parsed, const ShaderTarget& target,
                                         std::set<std::int32_t>& usedProperties)
{
    const int shadowsNative = GetShaderKeywordIndex("SHADOWS_NATIVE");
    std::map<std::uint64_t, std::unique_ptr<SubProgram>> variants;
    std::vector<std::uint64_t> order;
    for (const auto& subProgram : parsed.subPrograms)
    {
        const std::uint64_t mask = subProgram->keywordMask;
        auto existing = variants.find(mask);
        // The first supported variant of a mask wins. If the one kept is unsupported, a later text
        // with the same mask replaces it but takes over its place in the order, which matters
        // because ties go to the earlier variant.
        if (existing != variants.end() && existing->second->supported)
            continue;
        // Texts skipped here or below are not offered, so they don't make the program invalid by
        // themselves; if all are skipped, there are no variants and IsValid is false.
        if (!target.nativeShadowMaps && MaskHas(mask, shadowsNative))
            continue;
        if (!AcceptsProgramText(target, subProgram->text.c_str()))
            continue;
        auto variant = MakeVariant(*subProgram, target, usedProperties);
        if (existing != variants.end())
        {
            existing->second = std::move(variant);
            continue;
        }
        variants.emplace(mask, std::move(variant));
        order.push_back(mask);
    }

    auto program = std::make_shared<Program>();
    program->m_Variants.reserve(order.size());
    for (std::uint64_t mask : order)
        program->AddSubProgram(std::move(variants[mask]));
    return program;
}

Program::~Program()
{
    ReleaseGpuPrograms();
}

void Program::AddTextureCoordinateBindings(ParserChannelBindings& bindings, const PropertySheet& properties) const
{
    for (const auto& variant : m_Variants)
    {
        for (const auto& parameter : variant->source.textureParams)
        {
            // A mode of -1 means the texture has no record; it is bound like mode 0.
            const int texGen = properties.GetTexEnvDimensionAndTexGen(FastPropertyName::Init(parameter.name)).second;
            BindForTexGen(bindings, texGen < 0 ? 0 : texGen, parameter.index);
        }
    }
}

void Program::ReleaseGpuPrograms()
{
    if (!IsGfxDevice())
        return;
    for (auto& variant : m_Variants)
    {
        if (variant->gpuProgram)
        {
            GetGfxDevice().DestroySubProgram(variant->gpuProgram);
            variant->needsGpuProgram = variant->supported;
        }
    }
}

GpuProgram* SubProgram::GetGpuProgram(GfxDevice& device) const
{
    if (needsGpuProgram)
    {
        // Cleared before the attempt, so a creation that fails is not repeated at every draw; the
        // result then stays null.
        needsGpuProgram = false;
        gpuProgram = device.CreateGpuProgram(source, nullptr);
        if (gpuProgram && !gpuProgram->IsSupported())
            gpuProgram.reset();
    }
    return gpuProgram.get();
}

void Program::AddSubProgram(std::unique_ptr<SubProgram> variant)
{
    m_Offered = true;
    if (!variant->supported)
    {
        // One refused variant makes IsValid false for the whole program, even if others were
        // added.
        m_Failed = true;
        return;
    }
    m_Variants.push_back(std::move(variant));
}

std::uint32_t Program::Finalize()
{
    const int shadowKeywords[] = {GetShaderKeywordIndex("SHADOWS_DEPTH"), GetShaderKeywordIndex("SHADOWS_SCREEN"),
                                  GetShaderKeywordIndex("SHADOWS_CUBE")};
    std::uint32_t channels = 0;
    m_HasShadowVariants = false;
    for (const auto& variant : m_Variants)
    {
        for (int keyword : shadowKeywords)
            m_HasShadowVariants = m_HasShadowVariants || MaskHas(variant->keywordMask, keyword);
        channels |= variant->channelBindings.sourceMask;
    }
    return channels;
}

const SubProgram* Program::GetMatchingSubProgram(std::uint64_t keywordMask) const
{
    if (m_CachedIndex >= 0 && m_CachedMask == keywordMask)
        return m_Variants[static_cast<std::size_t>(m_CachedIndex)].get();
    m_CachedMask = keywordMask;
    m_CachedIndex = -1;
    int bestScore = INT_MIN;
    for (std::size_t index = 0; index < m_Variants.size(); ++index)
    {
        const std::uint64_t mask = m_Variants[index]->keywordMask;
        const int score = std::popcount(mask & keywordMask) - kMissingKeywordCost * std::popcount(mask & ~keywordMask);
        // Strictly greater keeps the first of equal variants, and starting from INT_MIN lets a
        // negative score win when nothing fits better.
        if (score > bestScore)
        {
            bestScore = score;
            m_CachedIndex = static_cast<int>(index);
        }
    }
    return m_CachedIndex < 0 ? nullptr : m_Variants[static_cast<std::size_t>(m_CachedIndex)].get();
}
} // namespace Fenwright
