// The compressed stored form of a mesh: every vertex attribute, the skin and the indices quantised into bit-packed
// vectors at one of three levels. Compression reads a mesh and leaves it unchanged; decompression checks every
// vector against the others first and rebuilds nothing from a record that does not hold together. Plain value;
// lives for one transfer.
#pragma once

#include "Graphics/Meshes/PackedBitVector.h"

class Mesh;

class CompressedMesh
{
public:
    static constexpr const char* GetTypeString() { return "CompressedMesh"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Level 1, 2 or 3: fewer bits at higher levels.
    void CompressFrom(const Mesh& mesh, int level);
    // Rebuilds the mesh's vertices, indices, skin and (when stored) bind poses. False, with the mesh left as it
    // was, when the vectors disagree with each other.
    bool DecompressInto(Mesh& mesh) const;

    PackedBitVector m_Vertices;
    PackedBitVector m_UV;
    PackedBitVector m_BindPoses;
    PackedBitVector m_Normals;
    PackedBitVector m_Tangents;
    PackedBitVector m_Weights;
    PackedBitVector m_NormalSigns;
    PackedBitVector m_TangentSigns;
    PackedBitVector m_BoneIndices;
    PackedBitVector m_Triangles;
    PackedBitVector m_Colors;

private:
    bool IsConsistent() const;
};
