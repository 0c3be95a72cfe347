/*
 * Builds the six primitive meshes from formulas and gives each its name from a table.
 * BuildPrimitiveMesh picks a builder for the shape; the builders append vertices and triangles to
 * one Geometry, which then replaces the mesh's contents in a single step. Spheres, capsules and
 * cylinder sides come from rings turned around the y axis, while cubes, planes and quads are made
 * of flat quads. Vertices are repeated wherever normals or texture coordinates differ, and
 * triangle order decides which side is the front.
 */
#include "Graphics/Meshes/PrimitiveMeshes.h"

#include "Core/Math/Scalar.h"
#include "Graphics/Meshes/Mesh.h"

#include <array>
#include <cmath>
#include <vector>

namespace
{
constexpr float kRadius = 0.5f;
constexpr int kSegments = 24; // around the y axis
constexpr int kRings = 16;    // from pole to pole of a sphere
constexpr int kPlaneQuads = 10;
constexpr float kPlaneSize = 10.0f;

// BuildPrimitiveMesh searches this table by shape, so a new shape needs an entry here, a larger
// array size and a case in its switch.
constexpr std::array<PrimitiveMeshName, 6> kNames = {{
    {PrimitiveShape::Sphere, "New-Sphere.fbx"},
    {PrimitiveShape::Capsule, "New-Capsule.fbx"},
    {PrimitiveShape::Cylinder, "New-Cylinder.fbx"},
    {PrimitiveShape::Cube, "Cube.fbx"},
    {PrimitiveShape::Plane, "New-Plane.fbx"},
    {PrimitiveShape::Quad, "Quad.fbx"},
}};

// Add appends to four parallel arrays, so one index addresses a vertex's position, normal, texture
// coordinate and tangent alike.
class Geometry
{
public:
    int Add(const Vector3f& position, const Vector3f& normal, const Vector2f& uv, const Vector4f& tangent)
    {
        m_Positions.push_back(position);
        m_Normals.push_back(normal);
        m_UV.push_back(uv);
        m_Tangents.push_back(tangent);
        return static_cast<int>(m_Positions.size()) - 1;
    }

    // (b - a) x (c - a) points along the face's outward normal: clockwise seen from the front.
    void Triangle(int a, int b, int c) { m_Indices.insert(m_Indices.end(), {a, b, c}); }
    // a to b runs along the face's u and a to d along its v, as seen from the front: u x v points inwards.
    void Quad(int a, int b, int c, int d)
    {
        // Splits the quad along a-c. With a = (0,0,0), b = (1,0,0) and c = (1,1,0), (c - a) x (b -
        // a) is (0,0,-1), so it faces -z.
        Triangle(a, c, b);
        Triangle(a, d, c);
    }

    void StoreIn(Mesh& mesh) const
    {
        // The old contents go first. The bounds come last, when the new positions are in place.
        mesh.Clear(false);
        mesh.SetVertices(m_Positions.data(), m_Positions.size());
        mesh.SetNormals(m_Normals.data(), m_Normals.size());
        mesh.SetTangents(m_Tangents.data(), m_Tangents.size());
        mesh.SetUV(0, m_UV.data(), m_UV.size());
        mesh.SetIndices(m_Indices.data(), m_Indices.size(), 0, kPrimitiveTriangles);
        mesh.RecalculateBounds();
    }

private:
    std::vector<Vector3f> m_Positions;
    std::vector<Vector3f> m_Normals;
    std::vector<Vector2f> m_UV;
    std::vector<Vector4f> m_Tangents;
    std::vector<std::int32_t> m_Indices;
};

// Angle 0 lies on +x and a quarter turn on +z.
Vector3f AroundY(float angle, float radius, float y)
{
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// The tangent follows u, which runs with the angle around y.
Vector4f TangentAroundY(float angle)
{
    // The direction in which AroundY moves as the angle grows. At angle 0 normal x tangent is
    // (0,-1,0), which the w of -1 turns into +y, the way v increases.
    return {-std::sin(angle), 0.0f, std::cos(angle), -1.0f};
}

// The rings of a surface of revolution, from the bottom up; the rows between them are quads.
struct Ring
{
    float y;
    float radius;
    Vector3f normalAt0; // the normal at angle 0; rotated around y for the others
    float v;
};

// The rings must come from the bottom up: the quads take the earlier ring as their lower edge, and
// the reverse order would turn the surface inside out.
void AddRevolution(Geometry& geometry, const std::vector<Ring>& rings)
{
    std::vector<int> previous;
    for (const Ring& ring : rings)
    {
        std::vector<int> current;
        // Runs to kSegments inclusive: the 25th vertex lies where the first does, but has u = 1
        // instead of 0, so the last quad does not run the texture backwards.
        for (int s = 0; s <= kSegments; ++s)
        {
            const float angle = 2.0f * kPi * static_cast<float>(s) / kSegments;
            // A ring's normals share their y; only the horizontal part turns with the angle.
            const Vector3f normal{ring.normalAt0.x * std::cos(angle), ring.normalAt0.y,
                                  ring.normalAt0.x * std::sin(angle)};
            current.push_back(geometry.Add(AroundY(angle, ring.radius, ring.y), normal,
                                           {static_cast<float>(s) / kSegments, ring.v}, TangentAroundY(angle)));
        }
        if (!previous.empty())
        {
            for (int s = 0; s < kSegments; ++s)
                geometry.Quad(previous[s], previous[s + 1], current[s + 1], current[s]);
        }
        previous = std::move(current);
    }
}

// The cap has its own rim vertices, since its normals point along y and those of the side point
// outwards.
void AddCap(Geometry& geometry, float y, bool up)
{
    const Vector3f normal = up ? Vector3f::kYAxis : -Vector3f::kYAxis;
    const int centre = geometry.Add({0, y, 0}, normal, {0.5f, 0.5f}, {1, 0, 0, -1});
    std::vector<int> rim;
    for (int s = 0; s <= kSegments; ++s)
    {
        const float angle = 2.0f * kPi * static_cast<float>(s) / kSegments;
        const Vector3f p = AroundY(angle, kRadius, y);
        // The radius of 0.5 spreads the rim over 0..1. Negating z for the lower cap keeps its
        // texture from being mirrored when seen from below.
        rim.push_back(geometry.Add(p, normal, {0.5f + p.x, 0.5f + (up ? p.z : -p.z)}, {1, 0, 0, -1}));
    }
    for (int s = 0; s < kSegments; ++s)
    {
        // The rim runs from +x towards +z, which suits the lower cap; the upper one needs the
        // opposite order to face up.
        if (up)
            geometry.Triangle(centre, rim[s + 1], rim[s]);
        else
            geometry.Triangle(centre, rim[s], rim[s + 1]);
    }
}

// A sphere of `rings` rows, with its two halves `gap` apart along y, as a capsule's ends are.
std::vector<Ring> SphereRings(float gap)
{
    // With a gap of 1 the poles lie at -1 and 1 and there are 18 rings, the equator appearing at
    // -0.5 and 0.5. Without a gap there are 17.
    std::vector<Ring> rings;
    for (int r = 0; r <= kRings; ++r)
    {
        const float polar = kPi * static_cast<float>(r) / kRings; // 0 at the bottom
        // y and radius describe a unit sphere, so together they also serve as the normal.
        const float y = -std::cos(polar);
        const float radius = std::sin(polar);
        const float offset = r < kRings / 2 ? -gap / 2 : gap / 2;
        rings.push_back({kRadius * y + offset, kRadius * radius, {radius, y, 0}, static_cast<float>(r) / kRings});
        if (gap > 0.0f && r == kRings / 2)
            rings.push_back({kRadius * y - offset, kRadius * radius, {radius, y, 0}, static_cast<float>(r) / kRings});
    }
    // The halves meet at the equator twice: the lower copy comes first.
    if (gap > 0.0f)
        std::swap(rings[kRings / 2].y, rings[kRings / 2 + 1].y);
    return rings;
}

void BuildCube(Geometry& geometry)
{
    struct Face
    {
        Vector3f normal;
        Vector3f u; // along the face's first texture coordinate
        Vector3f v;
    };
    // For each face u x v is the opposite of the normal, as Geometry::Quad requires. Four vertices
    // per face, 24 in all, keep the edges hard.
    const Face faces[] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const Face& face : faces)
    {
        const Vector4f tangent{face.u.x, face.u.y, face.u.z, -1};
        int corner[4];
        const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i)
        {
            // For the first face, corner (0,0) becomes (-0.5,-0.5,-0.5).
            const Vector3f p = face.normal * 0.5f + face.u * (uvs[i].x - 0.5f) + face.v * (uvs[i].y - 0.5f);
            corner[i] = geometry.Add(p, face.normal, uvs[i], tangent);
        }
        geometry.Quad(corner[0], corner[1], corner[2], corner[3]);
    }
}

// Vertices are added row by row, and their indices are computed, not taken from Add, so the
// geometry must be empty on entry.
void BuildGrid(Geometry& geometry, int quads, float size, bool facesUp)
{
    for (int row = 0; row <= quads; ++row)
    {
        for (int column = 0; column <= quads; ++column)
        {
            const float u = static_cast<float>(column) / quads;
            const float v = static_cast<float>(row) / quads;
            if (facesUp)
                geometry.Add({(u - 0.5f) * size, 0, (v - 0.5f) * size}, Vector3f::kYAxis, {u, v}, {1, 0, 0, -1});
            else
                geometry.Add({(u - 0.5f) * size, (v - 0.5f) * size, 0}, -Vector3f::kZAxis, {u, v}, {1, 0, 0, -1});
        }
    }
    // Ten quads a side need 11 vertices a row, so the vertex above `a` is a + 11.
    const int stride = quads + 1;
    for (int row = 0; row < quads; ++row)
    {
        for (int column = 0; column < quads; ++column)
        {
            const int a = row * stride + column;
            geometry.Quad(a, a + 1, a + stride + 1, a + stride);
        }
    }
}
} // namespace

std::span<const PrimitiveMeshName> GetPrimitiveMeshNames()
{
    return kNames;
}

void BuildPrimitiveMesh(Mesh& mesh, PrimitiveShape shape)
{
    Geometry geometry;
    switch (shape)
    {
    case PrimitiveShape::Sphere:
        AddRevolution(geometry, SphereRings(0.0f));
        break;
    case PrimitiveShape::Capsule:
        AddRevolution(geometry, SphereRings(1.0f));
        break;
    case PrimitiveShape::Cylinder:
        // The side is two rings with horizontal normals, 2 high; the caps close it.
        AddRevolution(geometry, {{-1.0f, kRadius, {1, 0, 0}, 0.0f}, {1.0f, kRadius, {1, 0, 0}, 1.0f}});
        AddCap(geometry, 1.0f, true);
        AddCap(geometry, -1.0f, false);
        break;
    case PrimitiveShape::Cube:
        BuildCube(geometry);
        break;
    case PrimitiveShape::Plane:
        BuildGrid(geometry, kPlaneQuads, kPlaneSize, true);
        break;
    case PrimitiveShape::Quad:
        // A single cell in the xy plane, facing -z.
        BuildGrid(geometry, 1, 1.0f, false);
        break;
    }
    geometry.StoreIn(mesh);
    for (const PrimitiveMeshName& entry : kNames)
    {
        if (entry.shape == shape)
            mesh.SetName(entry.name);
    }
}
