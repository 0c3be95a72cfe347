// Draws one sub-mesh of a mesh through the mesh's shared vertex buffer, for the renderers that draw meshes. Main
// thread only.
#pragma once

class Mesh;
class VertexChannelBindings;

// Draws nothing when the mesh has no buffer for the channels, or no sub-meshes; an index out of range (negative or
// past the end) draws the last sub-mesh.
void DrawMeshSubMesh(const VertexChannelBindings& channels, Mesh& mesh, int subMeshIndex);
