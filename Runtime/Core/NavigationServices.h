// Process-wide slots through which the frame loop and height queries reach optional subsystems without
// depending on them. The slots own nothing: whoever fills one clears it before going away. Main thread only.
#pragma once

class Component;
struct TerrainEntry;
struct Vector3f;

class INavMeshManager
{
public:
    // Called once a frame.
    virtual void Update() = 0;

protected:
    ~INavMeshManager() = default;
};

class ITerrainHeightProvider
{
public:
    // Answers whether it wrote a height.
    virtual bool SampleHeight(const Component& terrain, const TerrainEntry& entry, const Vector3f& point,
                              float& height) const = 0;

protected:
    ~ITerrainHeightProvider() = default;
};

// Null while the navigation subsystem is not running.
INavMeshManager* GetNavMeshManager();
void SetNavMeshManager(INavMeshManager* manager);

// Always null, as the engine has no terrain: height queries then find no height.
ITerrainHeightProvider* GetTerrainHeightProvider();
