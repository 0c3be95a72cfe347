/*
 * Gathers draws that go out with one set of vertex channels and picks the cheapest way to issue
 * them. The caller is expected to ask IsBatchable and Accepts before Add, which checks nothing
 * itself. Flush judges the whole batch by its first entry, so mixed kinds must not get in. It
 * leaves the entries in place.
 */
#include "Graphics/Renderers/RendererBatch.h"

#include "Graphics/Cameras/RenderLoopState.h"
#include "Graphics/Device/GfxDevice.h"

bool RendererBatch::IsMeshRenderer(const BaseRenderer& renderer)
{
    // The type tag alone is not enough: the cast also confirms the class.
    return renderer.GetRendererType() == RendererType::Mesh && dynamic_cast<const MeshRenderer*>(&renderer) != nullptr;
}

namespace
{
// While this is null, particle renderers are not batchable.
RendererBatch::ParticleBatchDrawer s_ParticleBatchDrawer = nullptr;

bool IsParticleRenderer(const BaseRenderer& renderer)
{
    return renderer.GetRendererType() == RendererType::ParticleSystem;
}
} // namespace

void RendererBatch::SetParticleBatchDrawer(ParticleBatchDrawer drawer)
{
    s_ParticleBatchDrawer = drawer;
}

bool RendererBatch::IsBatchable(const BaseRenderer& renderer)
{
    return IsMeshRenderer(renderer) || (IsParticleRenderer(renderer) && s_ParticleBatchDrawer != nullptr);
}

bool RendererBatch::Accepts(const BaseRenderer& renderer) const
{
    if (m_Entries.empty())
        return true;
    // Comparing with the first entry is enough as long as each earlier entry was accepted the same
    // way.
    const BaseRenderer& first = *m_Entries.front().renderer;
    if (IsMeshRenderer(renderer) && IsMeshRenderer(first))
        return true;
    return IsParticleRenderer(renderer) && IsParticleRenderer(first) && s_ParticleBatchDrawer != nullptr;
}

void RendererBatch::Add(BaseRenderer& renderer, int subsetIndex)
{
    // Matrix and transform type are copied now, so later changes to the renderer do not alter this
    // entry.
    m_Entries.push_back({renderer.GetWorldMatrix(), &renderer, subsetIndex, renderer.GetTransformType()});
}

void RendererBatch::Flush(const VertexChannelBindings& channels) const
{
    if (m_Entries.empty())
        return;
    if (m_Entries.size() >= 2 && IsMeshRenderer(*m_Entries.front().renderer))
    {
        GetGfxDevice().SetInverseScale(m_Entries.front().renderer->GetInverseScale());
        MeshRenderer::RenderMultiple(m_Entries.data(), GetCount(), channels);
        return;
    }
    if (m_Entries.size() >= 2 && IsParticleRenderer(*m_Entries.front().renderer) && s_ParticleBatchDrawer != nullptr)
    {
        s_ParticleBatchDrawer(m_Entries.data(), GetCount(), channels);
        return;
    }
    // Reached by single entries and by kinds without a batch path; each draw sets its own scale
    // and matrix first.
    for (const RenderBatchEntry& entry : m_Entries)
    {
        GetGfxDevice().SetInverseScale(entry.renderer->GetInverseScale());
        SetDeviceWorldMatrixAndType(entry.worldMatrix, entry.transformType);
        entry.renderer->Render(entry.subsetIndex, channels);
    }
}
