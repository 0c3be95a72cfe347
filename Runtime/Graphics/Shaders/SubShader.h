// One way to draw with a shader: an ordered list of passes with tags, a level of detail and the rendering
// paths it serves (from its passes' light modes). A shader keeps the subshaders the device can run and
// picks one per rendering path. Passes are shared with other subshaders (UsePass, fall-back copies).
#pragma once

#include "Graphics/Shaders/Pass.h"
#include "Graphics/Shaders/ShaderTags.h"
#include "Graphics/Shaders/ShaderTarget.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace Fenwright
{
class PropertySheet;

enum RenderPathFlags : std::uint32_t
{
    kPathVertexLit = 1,
    kPathVertexLitLightmapped = 2,
    kPathForwardBase = 4,
    kPathLightPrePass = 8,
};

class SubShader
{
public:
    SubShader() = default;
    // A copy shares the passes and keeps tags, level of detail, channel mask and casts-shadows; the rest is
    // recomputed later.
    SubShader(const SubShader& other);
    SubShader& operator=(const SubShader&) = delete;

    void AddPass(std::shared_ptr<Pass> pass);
    const std::vector<std::shared_ptr<Pass>>& GetPasses() const { return m_Passes; }
    int GetPassCount() const { return m_PassCount; }
    const ShaderTagMap& GetTags() const { return m_Tags; }
    void SetTags(const ShaderTagMap& tags) { m_Tags = tags; }
    int GetLOD() const { return m_LOD; }
    void SetLOD(int lod) { m_LOD = lod; }
    std::set<std::int32_t>& EditPropertyNames() { return m_PropertyNames; }
    const std::set<std::int32_t>& GetPropertyNames() const { return m_PropertyNames; }

    // Path flags, forward-add data, shadow passes, casts-shadows and the queue override from the tags.
    void ComputeFlags();
    // Whether the device can run it. An unsupported shadow pass moves behind the counted passes.
    bool IsSupported(const ShaderTarget& target, const PropertySheet& properties);
    void ComputeChannelMasks(const PropertySheet& properties);

    std::uint32_t GetPathFlags() const { return m_PathFlags; }
    bool HasForwardAddPass() const { return m_HasForwardAdd; }
    bool ForwardAddUsesShadows() const { return m_ForwardAddShadows; }
    bool CastsShadows() const { return m_CastsShadows; }
    // Indices into the passes; -1 when none.
    int GetShadowCasterPass() const { return m_ShadowCaster; }
    int GetShadowCollectorPass() const { return m_ShadowCollector; }
    int GetQueueOverride() const { return m_QueueOverride; }
    std::uint32_t GetChannelMask() const { return m_ChannelMask; }

private:
    std::vector<std::shared_ptr<Pass>> m_Passes;
    int m_PassCount = 0;
    ShaderTagMap m_Tags;
    std::set<std::int32_t> m_PropertyNames;
    std::uint32_t m_ChannelMask = 0;
    int m_LOD = 0;
    std::uint32_t m_PathFlags = 0;
    bool m_HasForwardAdd = false;
    bool m_ForwardAddShadows = false;
    bool m_CastsShadows = true;
    int m_ShadowCaster = -1;
    int m_ShadowCollector = -1;
    int m_QueueOverride = -1;
};

// Reads a queue value: a name (Background 1000, Geometry 2000, AlphaTest 2450, Transparent 3000,
// Overlay 4000) with an optional signed offset; none when it does not parse.
std::optional<int> ParseRenderQueue(std::string_view value);
} // namespace Fenwright
