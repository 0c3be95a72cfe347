// Puts a position on the detailed surface of the navigation mesh, or on the height sources a baked mesh names (it keeps
// a copy of their list). The mesh is read through the crowd's navigation query, which outlives the query's use of it.
// Main thread only.
#pragma once

#include "Core/NavigationServices.h"
#include "Objects/InstanceID.h"

#include <DetourNavMeshQuery.h>
#include <DetourStatus.h>

#include <cstdint>
#include <span>
#include <vector>

// One height source of a baked mesh, named by instance ID.
struct TerrainEntry
{
    InstanceID source = kNoInstanceID;
    std::int32_t reserved[3] = {};
};
static_assert(sizeof(TerrainEntry) == 16);

class HeightMeshQuery
{
public:
    static constexpr dtStatus kSuccess = DT_SUCCESS;
    static constexpr dtStatus kFailure = DT_FAILURE;

    void Set(std::span<const TerrainEntry> entries, const dtNavMeshQuery* query, float verticalOffset);
    float GetVerticalOffset() const { return m_VerticalOffset; }

    // On failure `height` is the position's y.
    dtStatus GetHeight(dtPolyRef polygon, const float* position, float* height) const;

private:
    bool GetMeshHeight(dtPolyRef polygon, const float* sample, float& height) const;
    bool GetSourceHeight(const float* sample, float& height) const;

    const dtNavMeshQuery* m_Query = nullptr;
    std::vector<TerrainEntry> m_Entries;
    float m_VerticalOffset = 0.0f;
};
