/*
 * Holds the navigation manager in one unowned pointer, null until set; the terrain query has no
 * slot.
 */
#include "Core/NavigationServices.h"

namespace
{
INavMeshManager* s_NavMeshManager = nullptr;
} // namespace

INavMeshManager* GetNavMeshManager()
{
    return s_NavMeshManager;
}

void SetNavMeshManager(INavMeshManager* manager)
{
    s_NavMeshManager = manager;
}

ITerrainHeightProvider* GetTerrainHeightProvider()
{
    return nullptr;
}
