// Feeds arbitrary bytes to the mesh reader as a stored mesh, as a file gives it and as an in-memory copy, and uses
// whatever the read leaves, editing its sub-meshes as a script may: a mesh that passed the checks must hold
// together, a damaged one must be empty. With VELTO_WRITE_MESH_SEEDS set to a folder, it writes its seeds there
// instead: a plain and a compressed mesh.
#include "Core/Math/ColorRGBA.h"
#include "Graphics/GraphicsClasses.h"
#include "Graphics/Meshes/Mesh.h"
#include "Objects/ObjectModel.h"
#include "Objects/Transfer/SerializedState.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>

namespace
{
[[noreturn]] void Fail(const char* message)
{
    std::fprintf(stderr, "%s\n", message);
    std::abort();
}

Mesh& MakeSeedMesh(std::uint8_t compression)
{
    Mesh& mesh = *CreateObject<Mesh>();
    const std::vector<Vector3f> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.5f}};
    const std::vector<Vector3f> normals(4, Vector3f::kZAxis);
    const std::vector<Vector2f> uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const std::vector<ColorRGBA> colors(4, ColorRGBA{10, 20, 30, 255});
    const std::vector<BoneInfluence> skin(4, BoneInfluence{{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}});
    const std::vector<Matrix4x4f> poses(2, Matrix4x4f::kIdentity);
    const std::vector<std::int32_t> triangles = {0, 1, 2, 2, 1, 3};
    mesh.SetVertices(positions.data(), positions.size());
    mesh.SetNormals(normals.data(), normals.size());
    mesh.SetUV(0, uv.data(), uv.size());
    mesh.SetUV(1, uv.data(), uv.size());
    mesh.SetColors32(colors.data(), colors.size());
    mesh.SetSubMeshCount(2);
    mesh.SetIndices(triangles.data(), 3, 0, kPrimitiveTriangles);
    mesh.SetIndices(triangles.data() + 3, 3, 1, kPrimitiveTriangles);
    mesh.SetBoneWeights(skin.data(), skin.size());
    mesh.SetBindposes(poses.data(), poses.size());
    mesh.SetMeshCompression(compression);
    return mesh;
}

void WriteSeeds(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    for (const std::uint8_t compression : {0, 1, 3})
    {
        dynamic_array<std::uint8_t> bytes;
        WriteObjectToBuffer(MakeSeedMesh(compression), bytes, kNoTransferFlags);
        std::ofstream file(folder / ("mesh" + std::to_string(compression)), std::ios::binary);
        file.put(0);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

void CheckTriangles(const Mesh& mesh)
{
    const std::uint32_t vertexCount = mesh.GetVertexCount();
    for (std::size_t s = 0; s < mesh.GetSubMeshCount(); ++s)
    {
        std::vector<std::int32_t> triangles;
        mesh.GetTriangles(triangles, static_cast<std::int32_t>(s));
        for (const std::int32_t index : triangles)
        {
            if (index < 0 || static_cast<std::uint32_t>(index) >= vertexCount)
                Fail("a read mesh refers to a vertex it does not have");
        }
    }
}

void UseMesh(Mesh& mesh)
{
    CheckTriangles(mesh);
    // What a script may do to a mesh it can read: set the first sub-mesh's triangles again, then cut the table.
    if (mesh.IsReadable() && mesh.GetVertexCount() > 0 && mesh.GetSubMeshCount() > 1)
    {
        const std::int32_t triangles[] = {0, 0, 0, 0, 0, 0};
        mesh.SetIndices(triangles, std::size(triangles), 0, kPrimitiveTriangles);
        CheckTriangles(mesh);
        mesh.SetSubMeshCount(1);
        CheckTriangles(mesh);
    }
    std::vector<Vector3f> positions;
    mesh.GetVertices(positions);
    std::vector<Vector4f> tangents;
    mesh.GetTangents(tangents);
    mesh.RecalculateBounds();
    mesh.GetCachedBonesBounds();
    mesh.GetSkinInfluences(2);
    mesh.OnLoaded(LoadMode::FromFile);
    dynamic_array<std::uint8_t> again;
    WriteObjectToBuffer(mesh, again, kNoTransferFlags);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeObjectModel([] { RegisterGraphicsClasses(); });
    if (const char* folder = std::getenv("VELTO_WRITE_MESH_SEEDS"))
    {
        WriteSeeds(folder);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte says whether the bytes are read as a file's or as an in-memory copy's.
    const TransferFlags flags = (data[0] & 1) != 0 ? kTransferLiveCopy : kNoTransferFlags;
    Mesh& mesh = *CreateObject<Mesh>();
    ReadObjectFromBuffer(mesh, std::span(data + 1, size - 1), flags);
    UseMesh(mesh);
    DestroySingleObject(&mesh);
    return 0;
}
