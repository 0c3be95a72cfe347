// A mesh's collision data: the shapes that the simulation makes of it, kept beside its render data. The simulation
// layer registers how they are made; a mesh made while none is registered has none.
#pragma once

#include <cstdint>
#include <memory>

class Mesh;

class MeshCollision
{
public:
    virtual ~MeshCollision() = default;

    // Loading thread, from the mesh's threaded load: prepares the forms that the mesh's usage bits ask for.
    virtual void Cook(const Mesh& mesh) = 0;
    // Main thread, with the mode of the mesh's load.
    virtual void AwakeFromLoad(std::int32_t mode) = 0;
    virtual void ReleasePhysicsMeshes() = 0;
    // The mesh's positions or indices changed.
    virtual void MarkDirty() = 0;
};

using MeshCollisionFactory = std::unique_ptr<MeshCollision> (*)();

// Main thread, before any mesh is loaded, or null to make none.
void SetMeshCollisionFactory(MeshCollisionFactory factory);
// Any thread: the collision data of a new mesh, or null.
std::unique_ptr<MeshCollision> MakeMeshCollision();
