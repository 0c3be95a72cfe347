// A baked navigation mesh: one tile of navigation data and the height sources that lie under it. The manager copies
// the tile when it loads it, so the data may go once it is loaded. The tile's user word carries the header flags.
#pragma once

#include "Navigation/HeightMeshQuery.h"

#include <cstdint>
#include <vector>

// Bits of the tile header's flags.
inline constexpr std::uint32_t kNavMeshHasHeightMesh = 0x1;

struct NavMeshData
{
    std::vector<unsigned char> meshData;
    std::vector<TerrainEntry> heightEntries;
};
