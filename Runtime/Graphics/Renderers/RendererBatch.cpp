#include "Graphics/Renderers/RendererBatch.h"

#include "Graphics/Cameras/RenderLoopState.h"
#include "Graphics/Device/GfxDevice.h"

bool RendererBatch::IsMeshRenderer(const BaseRenderer& renderer)
{
    return renderer.GetRendererType() == RendererType::Mesh && dynamic_cast<const MeshRenderer*>(&renderer) != nullptr;
}

bool RendererBatch::Accepts(const BaseRenderer& renderer) const
{
    if (m_Entries.empty())
        return true;
    return IsMeshRenderer(renderer) && IsMeshRenderer(*m_Entries.front().renderer);
}

void RendererBatch::Add(BaseRenderer& renderer, int subsetIndex)
{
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
    for (const RenderBatchEntry& entry : m_Entries)
    {
        GetGfxDevice().SetInverseScale(entry.renderer->GetInverseScale());
        SetDeviceWorldMatrixAndType(entry.worldMatrix, entry.transformType);
        entry.renderer->Render(entry.subsetIndex, channels);
    }
}
