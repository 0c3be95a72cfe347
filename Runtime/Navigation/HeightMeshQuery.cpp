/*
 * Finds a height for a position by asking two independent sources, the polygon's surface in the
 * navigation mesh and the stored terrain entries, and keeps the answer nearer the sample. The
 * sample is the position raised by the vertical offset, and both lookups measure against it.
 * Without a query from Set the mesh lookup finds nothing, so just the entries can answer.
 */
#include "Navigation/HeightMeshQuery.h"

#include "Core/Math/Vector3f.h"
#include "Objects/Component.h"
#include "Objects/ObjectRegistry.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <cmath>
#include <limits>

void HeightMeshQuery::Set(std::span<const TerrainEntry> entries, const dtNavMeshQuery* query, float verticalOffset)
{
    m_Entries.assign(entries.begin(), entries.end());
    m_Query = query;
    m_VerticalOffset = verticalOffset;
}

dtStatus HeightMeshQuery::GetHeight(dtPolyRef polygon, const float* position, float* height) const
{
    // With an offset of 0.5, a position at y 2 is sampled at 2.5.
    const float sample[3] = {position[0], position[1] + m_VerticalOffset, position[2]};
    float meshHeight = 0.0f;
    float sourceHeight = 0.0f;
    const bool onMesh = GetMeshHeight(polygon, sample, meshHeight);
    const bool onSource = GetSourceHeight(sample, sourceHeight);
    // Equal distances go to the mesh. For a sample at 2.5, a mesh height of 2 and a source height
    // of 2.25, the source wins.
    if (onMesh && onSource)
        *height = std::fabs(meshHeight - sample[1]) <= std::fabs(sourceHeight - sample[1]) ? meshHeight : sourceHeight;
    else if (onMesh)
        *height = meshHeight;
    else if (onSource)
        *height = sourceHeight;
    else
    {
        *height = position[1];
        return kFailure;
    }
    return kSuccess;
}

bool HeightMeshQuery::GetMeshHeight(dtPolyRef polygon, const float* sample, float& height) const
{
    const dtNavMesh* mesh = m_Query != nullptr ? m_Query->getAttachedNavMesh() : nullptr;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (mesh == nullptr || dtStatusFailed(mesh->getTileAndPolyByRef(polygon, &tile, &poly)))
        return false;

    if (poly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION)
    {
        // An off-mesh connection is a segment without detail triangles, so its height is blended
        // by the distances to both ends. Ends at y 0 and 4, at distances 3 and 1, give a ratio of
        // 0.75 and a height of 3.
        const float* start = &tile->verts[poly->verts[0] * 3];
        const float* end = &tile->verts[poly->verts[1] * 3];
        const float toStart = dtVdist(sample, start);
        const float total = toStart + dtVdist(sample, end);
        const float ratio = total > 0.0f ? toStart / total : 0.0f;
        height = start[1] + (end[1] - start[1]) * ratio;
        return true;
    }

    const auto polyIndex = static_cast<unsigned>(poly - tile->polys);
    const dtPolyDetail& detail = tile->detailMeshes[polyIndex];
    bool found = false;
    for (int triangle = 0; triangle < detail.triCount; ++triangle)
    {
        const unsigned char* corners = &tile->detailTris[(detail.triBase + triangle) * 4];
        const float* points[3];
        for (int corner = 0; corner < 3; ++corner)
        {
            // Corner numbers below the polygon's vertex count name its own vertices; higher ones
            // count on into the tile's detail vertices. With 4 vertices, corner 5 is detail vertex
            // vertBase + 1.
            points[corner] = corners[corner] < poly->vertCount
                                 ? &tile->verts[poly->verts[corners[corner]] * 3]
                                 : &tile->detailVerts[(detail.vertBase + corners[corner] - poly->vertCount) * 3];
        }
        float candidate = 0.0f;
        if (!dtClosestHeightPointTriangle(sample, points[0], points[1], points[2], candidate))
            continue;
        // The first hit is taken without comparing, since height holds no result before it.
        if (!found || std::fabs(candidate - sample[1]) < std::fabs(height - sample[1]))
            height = candidate;
        found = true;
    }
    return found;
}

bool HeightMeshQuery::GetSourceHeight(const float* sample, float& height) const
{
    const ITerrainHeightProvider* provider = GetTerrainHeightProvider();
    if (provider == nullptr)
        return false;
    const Vector3f point(sample[0], sample[1], sample[2]);
    bool found = false;
    height = -std::numeric_limits<float>::infinity();
    for (const TerrainEntry& entry : m_Entries)
    {
        const auto* source = ObjectCast<Component>(InstanceIDToObject(entry.source));
        float candidate = 0.0f;
        // Surfaces above the sample are refused, so the vertical offset limits how far above the
        // position a source may lie. The highest of the rest wins.
        if (source == nullptr || !provider->SampleHeight(*source, entry, point, candidate) || candidate > sample[1])
            continue;
        if (candidate > height)
            height = candidate;
        found = true;
    }
    return found;
}
