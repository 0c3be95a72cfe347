// Reads a mesh from a Wavefront OBJ text: `v` positions, `vt` texture coordinates, `vn` normals and `f` faces of
// three or more corners (fans of triangles), each corner `v`, `v/vt`, `v//vn` or `v/vt/vn`, negative numbers
// counting back from the last one given. `g`, `o` and `usemtl` start a new sub-mesh once the current one has faces;
// other statements are ignored. Corners that repeat the same numbers share a vertex. A mistake stops the build with
// the file and line.
#pragma once

#include "Tools/Builder/SourceNode.h"

#include <filesystem>

class Mesh;

// Replaces the mesh's vertices, sub-meshes and bounds. The mesh keeps its name and its stored settings, such as
// its compression, which apply when it is written. With `strips` each sub-mesh is stored as one triangle strip.
void ImportMesh(const std::filesystem::path& objFile, Mesh& mesh, bool strips = false);
