/*
 * Builds six primitive shapes, each into a mesh of its own, and checks them against a table of
 * expected half sizes. Each mesh must be centred on the origin and carry one unit normal and one
 * UV for every position. The triangles are then read back and their winding is compared with the
 * normals.
 */
#include "Graphics/Meshes/PrimitiveMeshes.h"
#include "Tests/Graphics/Meshes/MeshTest.h"

#include <gmock/gmock.h>

namespace
{
using PrimitiveMeshTest = MeshTest;

TEST_F(PrimitiveMeshTest, EveryFaceTurnsItsFrontOutwardsWithUnitNormals)
{
    struct Expected
    {
        PrimitiveShape shape;
        Vector3f extent;
    };
    // Extents are half sizes: the plane's 5 stands for 10 units a side, the capsule's 1 for a
    // height of 2.
    const Expected shapes[] = {
        {PrimitiveShape::Sphere, {0.5f, 0.5f, 0.5f}}, {PrimitiveShape::Capsule, {0.5f, 1, 0.5f}},
        {PrimitiveShape::Cylinder, {0.5f, 1, 0.5f}},  {PrimitiveShape::Cube, {0.5f, 0.5f, 0.5f}},
        {PrimitiveShape::Plane, {5, 0, 5}},           {PrimitiveShape::Quad, {0.5f, 0.5f, 0}},
    };
    for (const Expected& expected : shapes)
    {
        Mesh& mesh = *CreateObject<Mesh>();
        BuildPrimitiveMesh(mesh, expected.shape);
        SCOPED_TRACE(mesh.GetName());
        EXPECT_NEAR(mesh.GetBounds().extent.x, expected.extent.x, 1e-5f);
        EXPECT_NEAR(mesh.GetBounds().extent.y, expected.extent.y, 1e-5f);
        EXPECT_NEAR(mesh.GetBounds().extent.z, expected.extent.z, 1e-5f);
        EXPECT_NEAR(Magnitude(mesh.GetBounds().center), 0.0f, 1e-5f);

        std::vector<Vector3f> positions;
        std::vector<Vector3f> normals;
        std::vector<Vector2f> uv;
        std::vector<std::int32_t> triangles;
        mesh.GetVertices(positions);
        mesh.GetNormals(normals);
        mesh.GetUV(0, uv);
        mesh.GetTriangles(triangles, 0);
        // Fatal on a mismatch, because the winding loop indexes the normals with the positions'
        // indices.
        ASSERT_EQ(normals.size(), positions.size());
        ASSERT_EQ(uv.size(), positions.size());
        for (const Vector3f& normal : normals)
            EXPECT_NEAR(Magnitude(normal), 1.0f, 1e-5f);
        int backwards = 0;
        for (std::size_t t = 0; t < triangles.size(); t += 3)
        {
            const Vector3f& a = positions[triangles[t]];
            // The cross product is twice the triangle's area long, so the threshold below skips
            // areas under about 5e-8.
            const Vector3f face = Cross(positions[triangles[t + 1]] - a, positions[triangles[t + 2]] - a);
            // Pole triangles have no area; the rest face where their corners' normals do.
            if (Magnitude(face) > 1e-7f && Dot(face, normals[triangles[t]]) <= 0.0f)
                ++backwards;
        }
        EXPECT_EQ(backwards, 0);
    }
}
} // namespace
