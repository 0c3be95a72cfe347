/*
 * Turns a render mesh into collision shapes in two stages. Cooking extracts positions and triangle
 * indices, welds equal positions and writes them to a stream kept in a slot; waking after load
 * reads the stream back, checks it and puts a Bullet shape in the same slot. A stream that fails
 * the checks leaves its slot empty. The triangle and convex slots are independent, each cooked
 * from its own extraction of the mesh.
 */
#include "Physics/CollisionMeshData.h"

#include "Core/Log/Log.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Meshes/TriangleStrips.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <bit>
#include <cstring>

namespace
{
// The cooked form: vertex count, index count (both 32-bit), the positions as floats, the 16-bit indices.
std::unique_ptr<MemoryStream> WriteCooked(const std::vector<Vector3f>& vertices,
                                          const std::vector<std::uint16_t>& indices)
{
    auto stream = std::make_unique<MemoryStream>(nullptr, 0);
    stream->StoreDword(static_cast<std::uint32_t>(vertices.size()));
    stream->StoreDword(static_cast<std::uint32_t>(indices.size()));
    if (!vertices.empty())
        stream->StoreBuffer(vertices.data(), static_cast<std::uint32_t>(vertices.size() * sizeof(Vector3f)));
    if (!indices.empty())
        stream->StoreBuffer(indices.data(), static_cast<std::uint32_t>(indices.size() * sizeof(std::uint16_t)));
    return stream;
}

// Null when the stream is short of what its counts promise.
std::unique_ptr<PhysicsMesh> ReadCooked(MemoryStream& stream, bool convex)
{
    auto mesh = std::make_unique<PhysicsMesh>();
    const std::uint32_t vertexCount = stream.ReadDword();
    const std::uint32_t indexCount = stream.ReadDword();
    // Computed in 64 bits, since a 32-bit product could wrap and let a huge count through:
    // 0x20000000 vertices of 12 bytes come to 0x180000000. The check stands before the resizes, so
    // that a damaged count cannot ask for far more memory than the stream accounts for. A stream
    // too short to hold the vertex count reads it as zero and is refused here too.
    const std::uint64_t bytes = std::uint64_t{vertexCount} * sizeof(Vector3f) + std::uint64_t{indexCount} * 2;
    if (vertexCount == 0 || bytes > stream.GetCapacity())
        return nullptr;
    mesh->vertices.resize(vertexCount);
    mesh->indices.resize(indexCount);
    if (!stream.ReadBuffer(mesh->vertices.data(), vertexCount * sizeof(Vector3f)) ||
        !stream.ReadBuffer(mesh->indices.data(), indexCount * 2))
        return nullptr;
    // Bullet reads vertices straight through these indices, so one past the end would read outside
    // the array.
    for (const std::uint16_t index : mesh->indices)
    {
        if (index >= vertexCount)
            return nullptr;
    }
    if (convex)
    {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update that addPoint would otherwise make for each
        // point; recalcLocalAabb then does it once for all of them.
        for (const Vector3f& vertex : mesh->vertices)
            hull->addPoint(btVector3(vertex.x, vertex.y, vertex.z), false);
        hull->recalcLocalAabb();
        mesh->shape = std::move(hull);
        return mesh;
    }
    if (indexCount < 3)
        return nullptr;
    btIndexedMesh part;
    // Whole triangles only: 7 indices give 2 triangles, and the last index goes unused.
    part.m_numTriangles = static_cast<int>(indexCount / 3);
    // Bullet keeps these pointers and copies nothing, so the two vectors must not be resized and
    // must live as long as the shape. PhysicsMesh holds them together, and its members are
    // destroyed in reverse order: shape, then triangles, then the arrays.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(std::uint16_t);
    part.m_numVertices = static_cast<int>(vertexCount);
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
    part.m_vertexStride = sizeof(Vector3f);
    part.m_indexType = PHY_SHORT;
    part.m_vertexType = PHY_FLOAT;
    mesh->triangles = std::make_unique<btTriangleIndexVertexArray>();
    mesh->triangles->addIndexedMesh(part, PHY_SHORT);
    // The tree is built here from the vertices and indices, so both must be complete by now.
    mesh->shape = std::make_unique<btBvhTriangleMeshShape>(mesh->triangles.get(), true);
    return mesh;
}

std::unique_ptr<MemoryStream> CookKind(const Mesh& mesh, bool convex)
{
    std::vector<Vector3f> vertices;
    std::vector<std::uint16_t> indices;
    std::vector<std::uint16_t> remap;
    if (!ExtractCollisionData(mesh, vertices, indices, remap))
        return nullptr;
    // The simulation takes no mesh of a single triangle: it gets the triangle twice.
    if (indices.size() == 3)
        indices.insert(indices.end(), {indices[0], indices[1], indices[2]});
    if (convex)
        indices.clear();
    return WriteCooked(vertices, indices);
}

void MakeMeshFromStream(CollisionMeshData::Slot& slot, bool convex)
{
    auto* stream = std::get_if<std::unique_ptr<MemoryStream>>(&slot);
    if (stream == nullptr)
        return;
    std::unique_ptr<PhysicsMesh> mesh = ReadCooked(**stream, convex);
    // The mesh has its own copies of the data, so this assignment may destroy the stream. A slot
    // that is empty or already holds a mesh returned above, which makes a second call harmless.
    if (mesh != nullptr)
        slot = std::move(mesh);
    else
        slot = std::monostate{};
}
} // namespace

// Defined here because destroying the Bullet members needs their complete types, which the header
// only forward-declares.
PhysicsMesh::PhysicsMesh() = default;
PhysicsMesh::~PhysicsMesh() = default;

void CollisionMeshData::Cook(const Mesh& mesh)
{
    Cook(mesh, mesh.GetMeshUsageFlags());
}

void CollisionMeshData::Cook(const Mesh& mesh, std::int32_t usageFlags)
{
    if ((usageFlags & kTriangleUsage) != 0)
    {
        // A failed extraction leaves the slot with what it held before.
        if (std::unique_ptr<MemoryStream> stream = CookKind(mesh, false))
            m_Triangles = std::move(stream);
    }
    if ((usageFlags & kConvexUsage) != 0)
    {
        if (std::unique_ptr<MemoryStream> stream = CookKind(mesh, true))
            m_Convex = std::move(stream);
    }
}

void CollisionMeshData::AwakeFromLoad(std::int32_t mode)
{
    // Taken before the streams are converted, so data whose stream is then refused still counts.
    // Mode 0 only marks, mode 2 marks and converts, mode 3 only converts.
    const bool hasData =
        !std::holds_alternative<std::monostate>(m_Convex) || !std::holds_alternative<std::monostate>(m_Triangles);
    if (hasData && (mode & 1) == 0)
        m_Dirty = true;
    if ((mode & 2) != 0)
    {
        MakeMeshFromStream(m_Triangles, false);
        MakeMeshFromStream(m_Convex, true);
    }
}

void CollisionMeshData::ReleasePhysicsMeshes()
{
    // Each slot frees what it holds: a stream as a stream, a mesh as a mesh.
    m_Triangles = std::monostate{};
    m_Convex = std::monostate{};
}

void CollisionMeshData::MarkDirty()
{
    if (!std::holds_alternative<std::monostate>(m_Convex) || !std::holds_alternative<std::monostate>(m_Triangles))
        m_Dirty = true;
}

bool ExtractCollisionData(const Mesh& mesh, std::vector<Vector3f>& vertices, std::vector<std::uint16_t>& indices,
                          std::vector<std::uint16_t>& remap)
{
    if (mesh.GetVertexCount() == 0)
        return false;
    if (!mesh.IsReadable())
    {
        LogError("CollisionMeshData couldn't be created because the mesh has been marked as non-accessible",
                 mesh.GetInstanceID());
        return false;
    }
    mesh.GetVertices(vertices);
    indices.clear();
    for (std::size_t subMesh = 0; subMesh < mesh.GetSubMeshCount(); ++subMesh)
    {
        const SubMesh& part = mesh.GetSubMesh(subMesh);
        const std::uint16_t* source = mesh.GetSubMeshIndices(subMesh);
        if (part.topology == kPrimitiveTriangles)
        {
            indices.insert(indices.end(), source, source + part.indexCount);
        }
        else if (part.topology == kPrimitiveTriangleStripDeprecated)
        {
            const std::size_t start = indices.size();
            indices.resize(start + 3 * CountTrianglesInStrip(source, part.indexCount));
            DestripifyIndices(source, part.indexCount, indices.data() + start);
        }
        else
        {
            LogError("Failed to extract collision data: non-triangle mesh.", mesh.GetInstanceID());
            return false;
        }
    }
    WeldVertices(vertices, indices, remap);
    return true;
}

// Looks each position up in a chained hash table of the vertices kept so far, which are packed to
// the front of the same array in their first-seen order. Positions A, B, A, C give remap 0, 1, 0,
// 2 and vertices A, B, C; the triangle 2, 1, 3 becomes 0, 1, 2.
bool WeldVertices(std::vector<Vector3f>& vertices, std::vector<std::uint16_t>& indices,
                  std::vector<std::uint16_t>& remap)
{
    const std::size_t count = vertices.size();
    const std::size_t tableSize = std::bit_ceil(std::max<std::size_t>(count, 1));
    std::vector<int> heads(tableSize, -1);
    std::vector<int> links(count, -1);
    remap.resize(count);
    std::size_t welded = 0;
    for (std::size_t vertex = 0; vertex < count; ++vertex)
    {
        const Vector3f position = vertices[vertex];
        const std::uint32_t x = std::bit_cast<std::uint32_t>(position.x);
        const std::uint32_t y = std::bit_cast<std::uint32_t>(position.y);
        const std::uint32_t z = std::bit_cast<std::uint32_t>(position.z);
        // Clearing the top bit matters: 0 and -0 compare equal below but differ in their sign bit,
        // which the odd factors carry into bit 31 alone. Without the mask the two could land in
        // different buckets and stay unmerged.
        std::uint32_t hash = (x + 11u * y - 17u * z) & 0x7FFFFFFFu;
        const std::size_t bucket = (hash ^ (hash >> 22) ^ (hash >> 12)) & (tableSize - 1);
        int match = -1;
        for (int candidate = heads[bucket]; candidate != -1; candidate = links[candidate])
        {
            const Vector3f& other = vertices[candidate];
            if (other.x == position.x && other.y == position.y && other.z == position.z)
            {
                match = candidate;
                break;
            }
        }
        if (match != -1)
        {
            remap[vertex] = static_cast<std::uint16_t>(match);
            continue;
        }
        // `welded` never exceeds `vertex`, so this overwrites only positions that have already
        // been read.
        vertices[welded] = position;
        remap[vertex] = static_cast<std::uint16_t>(welded);
        links[welded] = heads[bucket];
        heads[bucket] = static_cast<int>(welded);
        ++welded;
    }
    // With nothing merged the remap is the identity, so vertices and indices can stay untouched.
    if (welded == count)
        return false;
    vertices.resize(welded);
    // A sub-mesh table read from a file is used as stored, so an index may name no vertex: it stays as it is, and
    // the cooked mesh that holds it is refused when it is made.
    for (std::uint16_t& index : indices)
        index = index < count ? remap[index] : index;
    return true;
}
