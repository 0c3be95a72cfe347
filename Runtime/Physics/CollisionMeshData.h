// A mesh's collision representation beside its render data: a triangle mesh, a convex hull, or both. Each slot holds
// a cooked stream between cooking (on the loading thread) and creation (on the main thread), then the simulation's
// shape; a slot is freed as what it holds. `WeldVertices` merges vertices of identical positions so that the
// simulation receives a connected surface.
#pragma once

#include "Core/Math/Vector3f.h"
#include "Graphics/Meshes/MeshCollision.h"
#include "Physics/MemoryStream.h"

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

class Mesh;
class btCollisionShape;
class btTriangleIndexVertexArray;

// A cooked mesh made into the simulation's shape, with the vertices and indices it reads.
struct PhysicsMesh
{
    PhysicsMesh();
    ~PhysicsMesh();

    std::vector<Vector3f> vertices;
    std::vector<std::uint16_t> indices;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btCollisionShape> shape;
};

class CollisionMeshData final : public MeshCollision
{
public:
    static constexpr std::int32_t kConvexUsage = 2;
    static constexpr std::int32_t kTriangleUsage = 4;

    // A slot: empty, a cooked stream, or the mesh made from it.
    using Slot = std::variant<std::monostate, std::unique_ptr<MemoryStream>, std::unique_ptr<PhysicsMesh>>;

    CollisionMeshData() = default;
    ~CollisionMeshData() override { ReleasePhysicsMeshes(); }
    CollisionMeshData(const CollisionMeshData&) = delete;
    CollisionMeshData& operator=(const CollisionMeshData&) = delete;

    // Loading thread: cooks the kinds that the usage bits ask for, the triangle mesh first.
    void Cook(const Mesh& mesh) override;
    void Cook(const Mesh& mesh, std::int32_t usageFlags);
    // Main thread, with the mode of the mesh's load: marks the data out of date unless the mode has bit 1; with bit 2,
    // makes the cooked streams into meshes.
    void AwakeFromLoad(std::int32_t mode) override;
    void ReleasePhysicsMeshes() override;
    void MarkDirty() override;

    bool IsDirty() const { return m_Dirty; }
    const Slot& GetTriangleSlot() const { return m_Triangles; }
    const Slot& GetConvexSlot() const { return m_Convex; }

private:
    Slot m_Convex;
    Slot m_Triangles;
    bool m_Dirty = false;
};

// The welded positions and 16-bit triangle indices of a mesh; false for a mesh with nothing to collide with.
bool ExtractCollisionData(const Mesh& mesh, std::vector<Vector3f>& vertices, std::vector<std::uint16_t>& indices,
                          std::vector<std::uint16_t>& remap);
// True when at least one vertex was merged; the indices are then rewritten to the welded vertices.
bool WeldVertices(std::vector<Vector3f>& vertices, std::vector<std::uint16_t>& indices,
                  std::vector<std::uint16_t>& remap);
