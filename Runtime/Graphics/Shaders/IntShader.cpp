/*
 * Decides which subshader serves each rendering path and which one is active, and prepares the
 * subshader list for that. AppendFallbackSubShaders extends the list and
 * ResolveDependenciesAndValidate shrinks it to what the target supports, so Resolve has to run
 * after them: the indices it stores are positions in that list. The queue and projector settings
 * come from the active subshader's tags.
 */
#include "Graphics/Shaders/IntShader.h"

#include "Core/Log/Console.h"
#include "Core/Log/Log.h"

namespace Fenwright
{
IntShader::IntShader() : m_DefaultProperties(std::make_shared<PropertySheet>()) {}

void IntShader::Resolve(int globalMaximumLOD)
{
    for (auto& subShader : m_SubShaders)
        subShader->ComputeFlags();

    // -1 means the shader sets no limit of its own; any other value replaces the global one, even
    // when it is higher.
    const int maximumLOD = m_MaximumLOD == -1 ? globalMaximumLOD : m_MaximumLOD;
    m_ActiveSubShader = -1;
    m_PathSubShaders.fill(-1);
    for (int pathClass = 0; pathClass < kPathClassCount; ++pathClass)
    {
        for (int index = 0; index < static_cast<int>(m_SubShaders.size()); ++index)
        {
            const SubShader& subShader = *m_SubShaders[static_cast<std::size_t>(index)];
            if (subShader.GetLOD() > maximumLOD)
                continue;
            // The first subshader within the limit becomes active, whichever paths it serves.
            if (m_ActiveSubShader < 0)
                m_ActiveSubShader = index;
            if ((subShader.GetPathFlags() >> pathClass & 1) != 0)
            {
                m_PathSubShaders[static_cast<std::size_t>(pathClass)] = index;
                break;
            }
        }
        // A path gives up its subshader when a lower path class has one earlier in the list. With
        // vertex-lit at 0 and forward at 2, forward is reset to -1; with forward at 0 and
        // vertex-lit at 2, both stay. The lightmapped class skips this test, but its own choice
        // still counts against the higher ones.
        if (pathClass == kPathClassVertexLitLightmapped)
            continue;
        const int own = m_PathSubShaders[static_cast<std::size_t>(pathClass)];
        for (int lower = 0; lower < pathClass && own >= 0; ++lower)
        {
            const int other = m_PathSubShaders[static_cast<std::size_t>(lower)];
            if (other >= 0 && other < own)
            {
                m_PathSubShaders[static_cast<std::size_t>(pathClass)] = -1;
                break;
            }
        }
    }
    // When all exceed the limit the first is used anyway; for an empty list GetActiveSubShader
    // still returns null.
    if (m_ActiveSubShader < 0)
        m_ActiveSubShader = 0;

    // Back to the defaults first, since Resolve runs repeatedly and a newly active subshader may
    // lack these tags.
    m_RenderQueue = kDefaultRenderQueue;
    m_IgnoreProjector = false;
    const SubShader* active = GetActiveSubShader();
    if (!active)
        return;
    const ShaderTagMap& tags = active->GetTags();
    if (auto tag = tags.find(GetShaderTagID("QUEUE")); tag != tags.end())
    {
        const std::string value = GetShaderTagName(tag->second);
        if (auto queue = ParseRenderQueue(value))
            m_RenderQueue = *queue;
        else
            LogError("Undefined Queue: '" + value + "'");
    }
    if (auto tag = tags.find(GetShaderTagID("IGNOREPROJECTOR")); tag != tags.end())
        m_IgnoreProjector = tag->second == GetShaderTagID("true");
}

const SubShader* IntShader::GetActiveSubShader() const
{
    if (m_ActiveSubShader < 0 || m_ActiveSubShader >= static_cast<int>(m_SubShaders.size()))
        return nullptr;
    return m_SubShaders[static_cast<std::size_t>(m_ActiveSubShader)].get();
}

void IntShader::AppendFallbackSubShaders(ShaderLookup* lookup)
{
    if (m_Fallback.empty())
        return;
    const IntShader* fallback = lookup ? lookup->FindShader(m_Fallback) : nullptr;
    // Excluding this shader also keeps the loop below from growing the vector it iterates.
    if (!fallback || fallback == this)
    {
        PrintConsole("Shader '%s': fallback shader '%s' not found\n", m_Name.c_str(), m_Fallback.c_str());
        return;
    }
    for (const auto& subShader : fallback->m_SubShaders)
        m_SubShaders.push_back(std::make_unique<SubShader>(*subShader));
}

void IntShader::ResolveDependenciesAndValidate(ShaderLookup* lookup, const ShaderTarget& target)
{
    for (const auto& [dependency, shaderName] : m_Dependencies)
    {
        if (!lookup || !lookup->FindShader(shaderName))
        {
            PrintConsole("Shader '%s': dependency '%s' shader '%s' not found\n", m_Name.c_str(), dependency.c_str(),
                         shaderName.c_str());
        }
    }
    // Walks from the back so that an erase moves only entries already checked.
    for (std::size_t index = m_SubShaders.size(); index-- > 0;)
    {
        if (!m_SubShaders[index]->IsSupported(target, *m_DefaultProperties))
            m_SubShaders.erase(m_SubShaders.begin() + static_cast<std::ptrdiff_t>(index));
    }
    for (auto& subShader : m_SubShaders)
        subShader->ComputeChannelMasks(*m_DefaultProperties);
}

int IntShader::GetTagValue(int tag, bool activeOnly) const
{
    if (activeOnly)
    {
        const SubShader* active = GetActiveSubShader();
        if (!active)
            return -1;
        auto found = active->GetTags().find(tag);
        return found == active->GetTags().end() ? -1 : found->second;
    }
    for (const auto& subShader : m_SubShaders)
    {
        if (auto found = subShader->GetTags().find(tag); found != subShader->GetTags().end())
            return found->second;
    }
    return -1;
}

// An index out of range, or an override of -1, falls back to the queue of the whole shader.
int IntShader::GetSubShaderQueue(int index) const
{
    if (index >= 0 && index < static_cast<int>(m_SubShaders.size()))
    {
        const int queue = m_SubShaders[static_cast<std::size_t>(index)]->GetQueueOverride();
        if (queue != -1)
            return queue;
    }
    return m_RenderQueue;
}

void IntShader::ReleaseDeviceResources()
{
    for (auto& subShader : m_SubShaders)
    {
        for (const auto& pass : subShader->GetPasses())
            pass->ReleaseDeviceResources();
    }
}

std::shared_ptr<PropertySheet> IntShader::MakeProperties() const
{
    // Each call copies the defaults into a new sheet instead of sharing the pointer.
    return std::make_shared<PropertySheet>(*m_DefaultProperties);
}
} // namespace Fenwright
