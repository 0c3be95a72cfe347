/*
 * Works out what a subshader can do on a device. Passes are added first; IsSupported then either
 * rejects the subshader or reorders its passes so that the first m_PassCount are the ones that
 * count. ComputeFlags derives path flags, shadow pass indices and the queue from light modes and
 * tags; its indices refer to the pass order, so it has to run after any reordering. Tags are
 * compared as interned ids, so a lookup here also registers a text not seen before.
 */
#include "Graphics/Shaders/SubShader.h"

#include "Core/Log/Log.h"
#include "Core/Text/Strings.h"

#include <optional>
#include <string>
#include <utility>

namespace Fenwright
{
namespace
{
std::string Upper(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return result;
}

bool TagEquals(const ShaderTagMap& tags, std::string_view name, std::string_view value)
{
    auto found = tags.find(GetShaderTagID(name));
    return found != tags.end() && found->second == GetShaderTagID(value);
}

// Takes blanks, an optional sign and digits, and ignores whatever follows the digits. Without a
// digit, as in "+" alone, there is no result.
std::optional<int> ParseSignedInteger(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    if (at >= text.size() || text[at] < '0' || text[at] > '9')
        return std::nullopt;
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    {
        // No digit is added once the value reaches 100000000, so the largest result is 99999999 *
        // 10 + 9 = 999999999, which fits an int even with a queue added. Further digits are
        // skipped.
        if (value < 100000000)
            value = value * 10 + (text[at] - '0');
    }
    return static_cast<int>(negative ? -value : value);
}
} // namespace

std::optional<int> ParseRenderQueue(std::string_view value)
{
    constexpr std::pair<std::string_view, int> kQueues[] = {
        {"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"ALPHATEST", 2450}, {"TRANSPARENT", 3000}, {"OVERLAY", 4000}};
    const std::string upper = Upper(value);
    for (const auto& [name, queue] : kQueues)
    {
        if (!upper.starts_with(name))
            continue;
        if (upper.size() == name.size())
            return queue;
        // "Transparent-1" leaves "-1" and gives 2999. "GeometryLast" has no number after the name
        // and matches no other entry, so it gives none.
        if (auto offset = ParseSignedInteger(std::string_view(upper).substr(name.size())))
            return queue + *offset;
    }
    return std::nullopt;
}

SubShader::SubShader(const SubShader& other)
    : m_Passes(other.m_Passes), m_PassCount(other.m_PassCount), m_Tags(other.m_Tags),
      m_ChannelMask(other.m_ChannelMask), m_LOD(other.m_LOD), m_CastsShadows(other.m_CastsShadows)
{
}

void SubShader::AddPass(std::shared_ptr<Pass> pass)
{
    // Belongs before IsSupported: once passes sit behind the counted ones, the raised count would
    // take in the first of those instead of the new pass.
    m_Passes.push_back(std::move(pass));
    ++m_PassCount;
}

void SubShader::ComputeFlags()
{
    m_PathFlags = 0;
    m_HasForwardAdd = false;
    m_ForwardAddShadows = false;
    bool hasAlwaysPass = false;
    std::vector<int> modes;
    for (const auto& pass : m_Passes)
    {
        modes.push_back(LightModeOf(pass->GetLightMode()));
        switch (modes.back())
        {
        case kLightModeVertex:
            m_PathFlags |= kPathVertexLit;
            break;
        case kLightModeVertexLM:
        case kLightModeVertexLMRGBM:
            m_PathFlags |= kPathVertexLitLightmapped;
            break;
        case kLightModeForwardBase:
            m_PathFlags |= kPathForwardBase;
            break;
        case kLightModePrePassBase:
        case kLightModePrePassFinal:
            m_PathFlags |= kPathLightPrePass;
            break;
        case kLightModeForwardAdd:
            m_HasForwardAdd = true;
            for (int type = 0; type < kProgramTypeCount; ++type)
            {
                const auto& program = pass->GetProgram(type);
                m_ForwardAddShadows = m_ForwardAddShadows || (program && program->HasShadowVariants());
            }
            break;
        case kLightModeAlways:
            hasAlwaysPass = true;
            break;
        default:
            break;
        }
    }
    // Always passes matter only when no pass has set a path flag. Alone they serve vertex-lit and
    // forward rendering; next to a forward-base pass they add nothing.
    if (m_PathFlags == 0 && hasAlwaysPass)
        m_PathFlags = kPathVertexLit | kPathForwardBase;

    m_ShadowCaster = -1;
    m_ShadowCollector = -1;
    // Looks at the counted passes only, unlike the flags above, and keeps the first of each kind.
    for (int index = 0; index < m_PassCount && index < static_cast<int>(m_Passes.size()); ++index)
    {
        const int mode = modes[static_cast<std::size_t>(index)];
        if (mode == kLightModeShadowCaster && m_ShadowCaster < 0)
            m_ShadowCaster = index;
        if (mode == kLightModeShadowCollector && m_ShadowCollector < 0)
            m_ShadowCollector = index;
    }
    if (TagEquals(m_Tags, "ForceNoShadowCasting", "true"))
        m_CastsShadows = false;

    m_QueueOverride = -1;
    if (auto tag = m_Tags.find(GetShaderTagID("QUEUE")); tag != m_Tags.end())
    {
        const std::string value = GetShaderTagName(tag->second);
        if (auto queue = ParseRenderQueue(value))
            m_QueueOverride = *queue;
        else
            LogError("Undefined Queue: '" + value + "'");
    }
}

bool SubShader::IsSupported(const ShaderTarget& target, const PropertySheet& properties)
{
    // Unsupported shadow passes are moved behind the passes that are counted, so that none of the counted
    // passes is lost when the count goes down.
    std::vector<std::shared_ptr<Pass>> kept;
    std::vector<std::shared_ptr<Pass>> demoted;
    std::vector<std::shared_ptr<Pass>> uncounted;
    for (std::size_t index = 0; index < m_Passes.size(); ++index)
    {
        const auto& pass = m_Passes[index];
        if (static_cast<int>(index) >= m_PassCount || pass->IsSupported(target, properties))
        {
            (static_cast<int>(index) >= m_PassCount ? uncounted : kept).push_back(pass);
            continue;
        }
        const int mode = LightModeOf(pass->GetLightMode());
        if (mode == kLightModeShadowCaster || mode == kLightModeShadowCollector)
        {
            demoted.push_back(pass);
            continue;
        }
        // An unsupported pass tagged VertexLMRGBM is dropped for good. Any other that is no shadow
        // pass rejects the subshader, and the early return leaves m_Passes and m_PassCount
        // untouched.
        auto tag = pass->GetTags().find(GetShaderTagID("LIGHTMODE"));
        if (tag != pass->GetTags().end() && tag->second == GetShaderTagID("VertexLMRGBM"))
            continue;
        return false;
    }
    // With passes A, S and B, where S is an unsupported shadow caster, the count falls from 3 to 2
    // and the order becomes A, B, S. A second call does not test S again, as it lies beyond the
    // count.
    m_PassCount = static_cast<int>(kept.size());
    kept.insert(kept.end(), demoted.begin(), demoted.end());
    kept.insert(kept.end(), uncounted.begin(), uncounted.end());
    m_Passes = std::move(kept);
    return true;
}

void SubShader::ComputeChannelMasks(const PropertySheet& properties)
{
    m_ChannelMask = 0;
    // Covers the passes behind the count too.
    for (const auto& pass : m_Passes)
        m_ChannelMask |= pass->ComputeChannelMask(properties);
}
} // namespace Fenwright
