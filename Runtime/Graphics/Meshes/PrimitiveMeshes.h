// The engine's six built-in meshes, which primitive game objects show: a sphere, a capsule and a cylinder of
// radius 0.5 (the last two 2 high along y), a unit cube, a plane of 10 x 10 facing +y in 10 x 10 quads, and a unit
// quad facing -z. Each has positions, normals, tangents and UVs, and one sub-mesh of triangles wound clockwise
// seen from outside. The builder stores them in the built-in resource file under their names.
#pragma once

#include <span>
#include <string_view>

class Mesh;

enum class PrimitiveShape
{
    Sphere,
    Capsule,
    Cylinder,
    Cube,
    Plane,
    Quad,
};

struct PrimitiveMeshName
{
    PrimitiveShape shape;
    std::string_view name; // as the built-in resource table knows it
};

std::span<const PrimitiveMeshName> GetPrimitiveMeshNames();

// Replaces the mesh's contents with the shape and names it.
void BuildPrimitiveMesh(Mesh& mesh, PrimitiveShape shape);
