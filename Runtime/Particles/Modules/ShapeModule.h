// Where a new particle starts and which way it leaves: inside or on a sphere or hemisphere, on a disk or its rim with
// a cone of directions, inside a cone's volume or on its side, inside a box, or on the vertices, edges or triangles
// of a mesh. It runs right after the initial module has filled a new particle: it turns the start direction toward
// the shape's while keeping the speed, offsets the position and, for meshes, tints the colour by the mesh's vertex
// colour. It also gives its share of the analytic bounds.
//
// The mesh is copied into a cache on the main thread when the system loads and when the mesh changes; placement
// (which may run in the system's update job) reads only that copy. A deleted mesh stops mesh placement until the next
// resolve.
#pragma once

#include "Core/Containers/List.h"
#include "Core/Math/AABB.h"
#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Matrix4x4f.h"
#include "Core/Math/Vector2f.h"
#include "Graphics/Meshes/Mesh.h"
#include "Objects/PPtr.h"
#include "Particles/ParticleRandom.h"
#include "Particles/ParticleSystemModule.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Object;
class ParticleBuffer;
class ParticleSystem;
struct ParticleMainSettings;
struct ParticleRunState;

struct ShapeMeshVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA color;
};

struct ShapeMeshTriangle
{
    float area = 0.0f;
    std::uint16_t indices[3] = {0, 0, 0};
};

class ShapeModule final : public ParticleSystemModule
{
public:
    enum Type : std::int32_t
    {
        kSphere = 0,
        kSphereShell = 1,
        kHemisphere = 2,
        kHemisphereShell = 3,
        kCone = 4,
        kBox = 5,
        kMesh = 6,
        kConeShell = 7,
        kConeVolume = 8,
        kConeVolumeShell = 9,
    };

    enum PlacementMode : std::int32_t
    {
        kVertex = 0,
        kEdge = 1,
        kTriangle = 2,
    };

    static constexpr float kMinRadius = 0.01f;

    ShapeModule();
    ~ShapeModule() override;

    static constexpr const char* GetTypeString() { return "ShapeModule"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(type, "type");
        transfer.Transfer(radius, "radius");
        transfer.Transfer(angle, "angle");
        transfer.Transfer(length, "length");
        transfer.Transfer(boxX, "boxX");
        transfer.Transfer(boxY, "boxY");
        transfer.Transfer(boxZ, "boxZ");
        transfer.Transfer(placementMode, "placementMode");
        transfer.Transfer(mesh, "m_Mesh");
        transfer.Transfer(randomDirection, "randomDirection");
        transfer.Align();
    }

    // Brings the settings into range; run after every read.
    void Validate();
    // Links to the stored mesh (loading it when needed), rebuilds the cache and reseeds. Main thread.
    void ResolveMesh(ParticleSystem& owner, const ParticleMainSettings& settings);
    // Seeds the module's generator as the initial module seeds its own.
    void Reseed(const ParticleMainSettings& settings);
    // Copies the linked mesh into the cache. Main thread, with no update of the system pending.
    void BuildMeshCache();
    // The linked mesh is gone: mesh placement stops.
    void ForgetMesh();

    // Shapes particles [first, count), which the initial module has just filled; `emitter` is the matrix it used.
    void PlaceParticles(const ParticleMainSettings& settings, const ParticleRunState& state, ParticleBuffer& particles,
                        const Matrix4x4f& emitter, std::size_t first);
    // Replaces the box by the shape's reach: its extent scaled by `scale`, widened by directions travelled between
    // `nearDistance` and `farDistance`.
    void ExtendBounds(Vector3f& min, Vector3f& max, const Vector3f& scale, float nearDistance, float farDistance) const;

    const std::vector<ShapeMeshVertex>& GetCachedVertices() const { return m_Vertices; }
    const std::vector<ShapeMeshTriangle>& GetCachedTriangles() const { return m_Triangles; }
    float GetTotalArea() const { return m_TotalArea; }
    bool HasCachedMesh() const { return m_CachedMesh != nullptr; }

    std::int32_t type = kCone;
    float radius = 1.0f;
    // The cone's half angle, degrees.
    float angle = 25.0f;
    // The depth of the cone volume shapes.
    float length = 5.0f;
    float boxX = 1.0f;
    float boxY = 1.0f;
    float boxZ = 1.0f;
    std::int32_t placementMode = kVertex;
    PPtr<Mesh> mesh;
    bool randomDirection = false;

private:
    struct Placement
    {
        Vector3f position;
        Vector3f direction;
        ColorRGBA color{255, 255, 255, 255};
    };

    float NextUnit() { return ParticleRandom::ToUnitFloat(m_Random.Next()); }
    float NextAngle();
    Vector3f NextUnitVector();
    Vector2f NextDiskPoint();
    Vector2f NextRimPoint();
    Vector3f ConeDirection(const Vector2f& point) const;

    Placement PlaceOne(bool& directionIsRandom);
    Placement PickVertex();
    Placement PickOnTriangles(bool edges);
    void FinishPlacement(ParticleBuffer& particles, std::size_t i, const Matrix4x4f& emitter, const Vector3f& scale,
                         Vector3f position, Vector3f direction, bool directionIsRandom);

    Mesh* m_CachedMesh = nullptr;
    std::unique_ptr<ListNode<Object>> m_MeshListener;
    std::vector<ShapeMeshVertex> m_Vertices;
    std::vector<ShapeMeshTriangle> m_Triangles;
    float m_TotalArea = 0.0f;
    // The local bounds of the mesh's first sub-mesh when the cache was built.
    AABB m_MeshBounds = AABB::kZero;
    ParticleRandom m_Random;
};
