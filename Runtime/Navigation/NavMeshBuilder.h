// Makes a navigation mesh from a scene's geometry: triangles, boxes, or box colliders, each marked with the area
// layer it belongs to. Area 1 ("Not Walkable") and slopes past the limit give no surface. The result is one tile.
// Main thread only.
#pragma once

#include "Core/Math/Vector3f.h"
#include "Navigation/NavMeshData.h"

#include <optional>
#include <vector>

class BoxCollider;

struct NavMeshBuildSettings
{
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float maxSlopeDegrees = 45.0f;
    float cellSize = 0.1f;
    float cellHeight = 0.05f;
    // Sets the height-mesh flag in the tile header, so that loading puts agents on the detailed surface.
    bool heightMesh = false;
};

class NavMeshBuilder
{
public:
    static constexpr int kNotWalkableArea = 1;

    // Its corners turn clockwise seen from the side it faces.
    void AddTriangle(const Vector3f& a, const Vector3f& b, const Vector3f& c, int area);
    // An axis-aligned box.
    void AddBox(const Vector3f& center, const Vector3f& size, int area);
    // The collider's box where its transform puts it.
    void AddBoxCollider(const BoxCollider& box, int area);

    // None when the geometry gives no walkable surface or is degenerate.
    std::optional<NavMeshData> Build(const NavMeshBuildSettings& settings) const;

private:
    void AddCorners(const Vector3f (&corners)[8], int area);

    std::vector<float> m_Vertices;
    std::vector<int> m_Triangles;
    std::vector<int> m_Areas;
};
