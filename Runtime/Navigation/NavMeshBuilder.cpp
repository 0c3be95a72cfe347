/*
 * Gathers triangles into flat vertex, index and area arrays, then runs them through Recast and
 * Detour to give the bytes of one tile. Boxes and box colliders are reduced to eight corners and
 * take the same path as loose triangles. Build checks the input, turns the agent's sizes into cell
 * counts, voxelises the triangles and derives regions, contours and polygons from them, and a
 * stage that fails ends the build with no result. Area layers pass through Recast shifted up by
 * one and are shifted back before the tile is made.
 */
#include "Navigation/NavMeshBuilder.h"

#include "Navigation/CrowdProfiler.h"
#include "Navigation/NavMeshCrowd.h"
#include "Objects/GameObject.h"
#include "Objects/Transform.h"
#include "Physics/BoxCollider.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
// Detour refuses to make a tile whose polygons may have more corners than its own limit of 6, so a
// larger value makes Build fail at its last step.
constexpr int kVerticesPerPolygon = 6;

// The surface type Recast gives a triangle: 0 is no surface, so the area layers sit one above.
unsigned char ToSurfaceArea(int area)
{
    // Layer 0 becomes 1 and layer 3 becomes 4. Build takes the one off again once the polygons
    // exist.
    return area == NavMeshBuilder::kNotWalkableArea ? RC_NULL_AREA : static_cast<unsigned char>(area + 1);
}

// The twelve triangles of a box, its corners numbered by bits: x is bit 0, y bit 1, z bit 2. Each turns clockwise
// seen from outside the box.
constexpr int kBoxTriangles[12][3] = {{0, 4, 5}, {0, 5, 1}, {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4},
                                      {1, 5, 7}, {1, 7, 3}, {0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5}};

// Owns Recast's intermediate results for one build, so that the early returns in Build free them
// too.
struct RecastParts
{
    rcHeightfield* heightfield = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polyMesh = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();

    ~RecastParts()
    {
        rcFreeHeightField(heightfield);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polyMesh);
        rcFreePolyMeshDetail(detail);
    }
};

// Zero passes for radius, climb and slope. The cell sizes must be above zero because Build divides
// by them, and NaN or infinity must not reach its casts to int.
bool IsUsable(const NavMeshBuildSettings& settings)
{
    for (const float value : {settings.agentRadius, settings.agentHeight, settings.agentClimb, settings.maxSlopeDegrees,
                              settings.cellSize, settings.cellHeight})
    {
        if (!std::isfinite(value) || value < 0.0f)
            return false;
    }
    return settings.cellSize > 0.0f && settings.cellHeight > 0.0f && settings.agentHeight > 0.0f;
}
} // namespace

void NavMeshBuilder::AddTriangle(const Vector3f& a, const Vector3f& b, const Vector3f& c, int area)
{
    // Triangles share no vertices: the third one added starts at vertex 6 and stores the indices
    // 6, 8, 7.
    const int first = static_cast<int>(m_Vertices.size() / 3);
    for (const Vector3f* point : {&a, &b, &c})
        m_Vertices.insert(m_Vertices.end(), {point->x, point->y, point->z});
    // Recast takes the corners the other way round.
    m_Triangles.insert(m_Triangles.end(), {first, first + 2, first + 1});
    m_Areas.push_back(area);
}

void NavMeshBuilder::AddCorners(const Vector3f (&corners)[8], int area)
{
    for (const auto& triangle : kBoxTriangles)
        AddTriangle(corners[triangle[0]], corners[triangle[1]], corners[triangle[2]], area);
}

void NavMeshBuilder::AddBox(const Vector3f& center, const Vector3f& size, int area)
{
    Vector3f corners[8];
    for (int corner = 0; corner < 8; ++corner)
    {
        // Each bit of the corner number picks a side of one axis: corner 5 is 101 in binary, so it
        // lies at +x, -y, +z. kBoxTriangles depends on this numbering.
        for (int axis = 0; axis < 3; ++axis)
            corners[corner][axis] = center[axis] + size[axis] * (((corner >> axis) & 1) != 0 ? 0.5f : -0.5f);
    }
    AddCorners(corners, area);
}

// Corners are worked out in the box's local space and transformed one by one, so a rotated box
// stays rotated. They are taken at the time of the call; moving the transform later does not
// change them. Without a transform the local corners are used as they are.
void NavMeshBuilder::AddBoxCollider(const BoxCollider& box, int area)
{
    const GameObject* gameObject = box.GetGameObject();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    Vector3f corners[8];
    for (int corner = 0; corner < 8; ++corner)
    {
        Vector3f local;
        for (int axis = 0; axis < 3; ++axis)
            local[axis] = box.GetCenter()[axis] + box.GetSize()[axis] * (((corner >> axis) & 1) != 0 ? 0.5f : -0.5f);
        corners[corner] = transform != nullptr ? transform->TransformPointThroughHierarchy(local) : local;
    }
    AddCorners(corners, area);
}

// Leaves the gathered geometry untouched, so the same builder can build again with other settings.
std::optional<NavMeshData> NavMeshBuilder::Build(const NavMeshBuildSettings& settings) const
{
    if (m_Triangles.empty() || !IsUsable(settings) ||
        !std::all_of(m_Vertices.begin(), m_Vertices.end(), [](float value) { return std::isfinite(value); }))
        return std::nullopt;

    CrowdProfiler context;
    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.maxSlopeDegrees;
    // Height and radius round up and climb rounds down, so the grid never grants the agent more
    // room or reach than asked. With the default settings this gives 40 cells of height, 8 of
    // climb and 5 of radius.
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    // Region sizes are counted in cells: with cells of 0.1, an isolated region under 64 cells, or
    // 0.64 square units, is dropped.
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = kVerticesPerPolygon;
    config.detailSampleDist = 6.0f * config.cs;
    config.detailSampleMaxError = config.ch;
    const int vertexCount = static_cast<int>(m_Vertices.size() / 3);
    const int triangleCount = static_cast<int>(m_Areas.size());
    rcCalcBounds(m_Vertices.data(), vertexCount, config.bmin, config.bmax);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    // A grid over a million cells a side comes from geometry far too large for one tile.
    if (config.width <= 0 || config.height <= 0 || config.width > 4096 || config.height > 4096)
        return std::nullopt;

    // Triangles start as no surface and rcMarkWalkableTriangles marks those within the slope
    // limit, so steep ones keep 0 whatever layer they were given.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, m_Vertices.data(), vertexCount, m_Triangles.data(),
                            triangleCount, areas.data());
    for (int triangle = 0; triangle < triangleCount; ++triangle)
    {
        auto& area = areas[static_cast<std::size_t>(triangle)];
        area = area == RC_WALKABLE_AREA ? ToSurfaceArea(m_Areas[static_cast<std::size_t>(triangle)]) : RC_NULL_AREA;
    }

    RecastParts parts;
    if (!rcCreateHeightfield(&context, *parts.heightfield, config.width, config.height, config.bmin, config.bmax,
                             config.cs, config.ch) ||
        !rcRasterizeTriangles(&context, m_Vertices.data(), vertexCount, m_Triangles.data(), areas.data(), triangleCount,
                              *parts.heightfield, config.walkableClimb))
        return std::nullopt;
    // This filter goes first because it makes low obstacles walkable again when they can be
    // climbed; run after the ledge filter, it could undo that one's work.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *parts.heightfield);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *parts.heightfield);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *parts.heightfield);
    // The order is fixed, as each call reads what an earlier one filled in. Erosion comes before
    // the regions, so the polygons keep the agent's radius away from walls and an agent's centre
    // may go up to their edges. The border size is 0 because a single tile has no neighbours to
    // join.
    if (!rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *parts.heightfield,
                                   *parts.compact) ||
        !rcErodeWalkableArea(&context, config.walkableRadius, *parts.compact) ||
        !rcBuildDistanceField(&context, *parts.compact) ||
        !rcBuildRegions(&context, *parts.compact, 0, config.minRegionArea, config.mergeRegionArea) ||
        !rcBuildContours(&context, *parts.compact, config.maxSimplificationError, config.maxEdgeLen, *parts.contours) ||
        !rcBuildPolyMesh(&context, *parts.contours, config.maxVertsPerPoly, *parts.polyMesh) ||
        !rcBuildPolyMeshDetail(&context, *parts.polyMesh, *parts.compact, config.detailSampleDist,
                               config.detailSampleMaxError, *parts.detail) ||
        parts.polyMesh->npolys == 0)
        return std::nullopt;

    rcPolyMesh& mesh = *parts.polyMesh;
    for (int polygon = 0; polygon < mesh.npolys; ++polygon)
    {
        // Undoes the shift of ToSurfaceArea and gives the polygon the flag that query filters
        // test: surface area 4 is layer 3 again, with flag 8.
        const int area = mesh.areas[polygon] - 1;
        mesh.areas[polygon] = static_cast<unsigned char>(area);
        mesh.flags[polygon] = GetNavMeshAreaFlag(area);
    }

    dtNavMeshCreateParams params{};
    params.verts = mesh.verts;
    params.vertCount = mesh.nverts;
    params.polys = mesh.polys;
    params.polyAreas = mesh.areas;
    params.polyFlags = mesh.flags;
    params.polyCount = mesh.npolys;
    params.nvp = mesh.nvp;
    params.detailMeshes = parts.detail->meshes;
    params.detailVerts = parts.detail->verts;
    params.detailVertsCount = parts.detail->nverts;
    params.detailTris = parts.detail->tris;
    params.detailTriCount = parts.detail->ntris;
    params.userId = settings.heightMesh ? kNavMeshHasHeightMesh : 0;
    // Agent sizes go into the tile in world units, not in the cell counts used above.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    rcVcopy(params.bmin, mesh.bmin);
    rcVcopy(params.bmax, mesh.bmax);
    // The polygon vertices are still in cells; Detour needs both cell sizes and the lower bound to
    // place them in the world.
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size))
        return std::nullopt;
    // The bytes come from Detour's allocator, so they are copied out and then given back with
    // dtFree.
    NavMeshData result;
    result.meshData.assign(data, data + size);
    dtFree(data);
    return result;
}
