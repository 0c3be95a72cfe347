/*
 * Recomputes stale world bounds on demand and turns an int lightmap index into the byte that is
 * stored.
 */
#include "Graphics/Renderers/BaseRenderer.h"

#include "Core/Log/Log.h"
#include "Graphics/Shaders/PropertySheet.h"

BaseRenderer::~BaseRenderer() = default;

const AABB& BaseRenderer::GetWorldAABB()
{
    if (m_TransformDirty || m_BoundsDirty)
    {
        UpdateTransformInfo();
        m_TransformDirty = 0;
        m_BoundsDirty = 0;
    }
    return m_WorldAABB;
}

void BaseRenderer::SetLightmapIndexInt(int index)
{
    // So 300 is logged and stored as 255, -1 becomes 255 silently, and 3 stays 3.
    if (index > 255)
    {
        LogError("Lightmap index must be less than 256");
        m_LightmapIndex = kNoLightmap;
        return;
    }
    m_LightmapIndex = index < 0 ? kNoLightmap : static_cast<std::uint8_t>(index);
}
