// The geometry asset: one VertexData, a single buffer of 16-bit indices that all sub-meshes share, the table of
// sub-meshes with their topology and bounds, bone influences and bind poses, blend shapes, local bounds, and the
// flags that say whether scripts may read it. A mesh holds at most 65535 vertices. Every change is announced to
// the objects that use it (renderers, colliders) by engine messages; the device copy is refreshed lazily from
// dirty flags. A stream-compressed mesh ignores the script setters. Main thread only; skinning jobs read the
// vertices, the skin and the bind poses while the main thread waits for them.
#pragma once

#include "Core/Containers/List.h"
#include "Core/Math/Matrix4x4f.h"
#include "Core/Math/SkinningKernels.h"
#include "Core/Math/Vector2f.h"
#include "Core/Math/Vector4f.h"
#include "Graphics/Meshes/MeshCollision.h"
#include "Graphics/Meshes/SubMesh.h"
#include "Graphics/Meshes/VertexData.h"
#include "Objects/NamedObject.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class IndexFreeList;
class IntermediateRenderer;
class MessageDefinition;
class VBO;
struct IndexBufferData;
struct VertexBufferData;
class CompressedMesh;

struct ColorRGBA;
struct ColorRGBAf;

// Options of Mesh::SetIndicesComplex.
enum MeshIndexOptions : std::uint32_t
{
    kIndicesNone = 0,
    kIndices16Bit = 1, // the source holds 16-bit indices; else 32-bit
    kIndicesInvalidateCollision = 4,
};

// One bone's box, in that bone's space.
struct BoneBounds
{
    Vector3f min = Vector3f::kInfinite;
    Vector3f max = -Vector3f::kInfinite;
};

class Mesh final : public NamedObject
{
    DECLARE_OBJECT_CLASS(Mesh, NamedObject)

public:
    static constexpr std::uint32_t kMaxVertexCount = 65535;

    explicit Mesh(MemoryLabel label);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool ReleaseDeviceResources() override;
    void OnLoadedThreaded() override;
    void OnLoaded(LoadMode mode) override;
    bool SkipsDependencyScan() const override { return true; }

    // Vertex channels. A null pointer or a count of 0 removes the channel.
    void SetVertices(const Vector3f* data, std::size_t count);
    void SetNormals(const Vector3f* data, std::size_t count);
    void SetTangents(const Vector4f* data, std::size_t count);
    void SetUV(int set, const Vector2f* data, std::size_t count);
    void SetColors32(const ColorRGBA* data, std::size_t count);
    void SetColors(const ColorRGBAf* data, std::size_t count);

    // Each fills `out` with one value per vertex, converted to floats whatever the stored format; an absent channel
    // gives an empty list.
    void GetVertices(std::vector<Vector3f>& out) const;
    void GetNormals(std::vector<Vector3f>& out) const;
    void GetTangents(std::vector<Vector4f>& out) const;
    void GetUV(int set, std::vector<Vector2f>& out) const;
    void GetColors32(std::vector<ColorRGBA>& out) const;
    void GetColors(std::vector<ColorRGBAf>& out) const;

    // Indices and sub-meshes.
    bool SetIndices(const std::int32_t* data, std::size_t count, std::int32_t subMesh, std::int32_t topology);
    bool SetIndicesComplex(const void* data, std::size_t count, std::int32_t subMesh, std::int32_t topology,
                           std::uint32_t options);
    void SetSubMeshCount(std::size_t count);
    std::size_t GetSubMeshCount() const { return m_SubMeshes.size(); }
    const SubMesh& GetSubMesh(std::size_t index) const { return m_SubMeshes[index]; }
    const std::vector<SubMesh>& GetSubMeshes() const { return m_SubMeshes; }
    void GetTriangles(std::vector<std::int32_t>& out, std::int32_t subMesh) const;
    void AppendTriangles(std::vector<std::int32_t>& out, std::int32_t subMesh) const;
    void GetAllTriangles(std::vector<std::int32_t>& out) const;
    void GetIndices(std::vector<std::int32_t>& out, std::int32_t subMesh) const;
    // Null when the index buffer is empty.
    const std::uint16_t* GetSubMeshIndices(std::size_t subMesh) const;
    const std::vector<std::uint8_t>& GetIndexBuffer() const { return m_IndexBuffer; }
    std::size_t GetIndexCount() const { return m_IndexBuffer.size() / sizeof(std::uint16_t); }

    // Skinning data.
    bool SetBoneWeights(const BoneInfluence* data, std::size_t count);
    const std::vector<BoneInfluence>& GetBoneWeights() const { return m_Skin; }
    void SetBindposes(const Matrix4x4f* data, std::size_t count);
    const std::vector<Matrix4x4f>& GetBindposes() const { return m_BindPose; }
    const std::vector<MeshBlendShape>& GetBlendShapes() const { return m_Shapes; }
    const std::vector<MeshBlendShapeVertex>& GetBlendShapeVertices() const { return m_ShapeVertices; }
    void SetBlendShapes(std::vector<MeshBlendShape> shapes, std::vector<MeshBlendShapeVertex> vertices);

    // The skin with 1, 2 or 4 bones per vertex; null for an empty skin or another count. The 1- and 2-bone forms
    // are made on first use and stay until the skin or the vertex count changes.
    const void* GetSkinInfluences(int bonesPerVertex);
    // The largest bone index of the skin, 0 for none.
    std::int32_t GetMaxBoneIndex();
    const std::vector<BoneBounds>& GetCachedBonesBounds();

    // Bounds.
    const AABB& GetBounds() const { return m_LocalAABB; }
    void SetBounds(const AABB& bounds);
    void RecalculateBounds();
    void RecalculateSubMeshBounds(std::size_t subMesh);
    void RecalculateBoundsAndNotify();
    void RecalculateNormals();

    void Clear(bool keepVertexLayout);
    void MarkDynamic() { m_IsDynamic = true; }
    bool IsDynamic() const { return m_IsDynamic; }
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);

    // Vertex layout.
    ChannelMask ResizeVertices(std::uint32_t count, ChannelMask channels);
    const StreamMasks& GetStreamMasks() const;
    const ChannelFormats& GetVertexFormats() const;
    void RefreshVertexLayout();
    void FillDefaultChannels(std::uint32_t first, std::uint32_t count, ChannelMask channels);

    VertexData& GetVertexData() { return m_VertexData; }
    const VertexData& GetVertexData() const { return m_VertexData; }
    std::uint32_t GetVertexCount() const { return m_VertexData.GetVertexCount(); }
    ChannelMask GetAvailableChannels() const { return m_VertexData.GetChannelMask(); }
    // Whether both the vertices and the indices are still in memory, so that the CPU can copy or transform the mesh;
    // false once loading left either to the device alone.
    bool HasSystemCopies() const { return m_VertexData.GetDataPtr() != nullptr && !m_IndicesDropped; }

    // Flags.
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool GetKeepVertices() const { return m_KeepVertices; }
    bool GetKeepIndices() const { return m_KeepIndices; }
    std::uint8_t GetMeshCompression() const { return m_MeshCompression; }
    void SetMeshCompression(std::uint8_t level) { m_MeshCompression = level; }
    std::uint8_t GetStreamCompression() const { return m_StreamCompression; }
    void SetStreamCompression(std::uint8_t compression) { m_StreamCompression = compression; }
    std::int32_t GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    // Null when no simulation was registered as the mesh was made.
    const MeshCollision* GetCollisionData() const { return m_CollisionData.get(); }
    std::uint32_t GetMeshID() const { return m_MeshID; }
    InstanceID GetOwner() const { return m_Owner; }
    void SetOwner(InstanceID owner) { m_Owner = owner; }
    bool AreVerticesDirty() const { return m_VerticesDirty; }
    bool AreIndicesDirty() const { return m_IndicesDirty; }
    // Counts the changes of the vertices and indices since the mesh was made or loaded.
    std::uint32_t GetContentVersion() const { return m_ContentVersion; }

    // Device buffers. The shared VBO is made and refreshed lazily; null when the mesh has no indices or there is no
    // device. A wanted mask of 0 means the positions.
    VBO* GetSharedVBO(ChannelMask wanted);
    void CreateSharedVBO(ChannelMask wanted);
    void GetVertexBufferData(VertexBufferData& out, ChannelMask wanted);
    void GetIndexBufferData(IndexBufferData& out) const;
    // Fills a renderer's own VBO; false when the mesh has no indices.
    bool CopyToVBO(ChannelMask wanted, VBO& vbo);
    void EnsureColorChannel(ChannelMask wanted);
    ChannelMask GetChannelsInVBO() const { return m_ChannelsInVBO; }
    // A handle that a renderer records on the mesh, released with the device's own call on every change.
    void SetDeviceMeshResource(std::uintptr_t handle)
    {
        m_DeviceMeshResource = handle;
        m_HasDeviceMeshResource = true;
    }
    void SetInternal(bool internal) { m_IsInternal = internal; }

    // Users: objects that get the mesh's messages. Each owns its node and may leave at any time.
    void AddObjectUser(ListNode<Object>& node) { m_ObjectUsers.push_back(node); }
    // The render loops' draw requests of this frame that draw the mesh; they forget it when it is deleted.
    void AddIntermediateUser(ListNode<IntermediateRenderer>& node) { m_IntermediateUsers.push_back(node); }
    void NotifyObjectUsers(const MessageDefinition& message);
    void SetChannelsDirty(ChannelMask channels, bool indicesChanged);

    // For the compressed stored form, which rebuilds a mesh from its packed vectors.
    std::vector<std::uint8_t>& GetIndexBufferForWriting() { return m_IndexBuffer; }
    std::vector<BoneInfluence>& GetSkinForWriting() { return m_Skin; }
    std::vector<Matrix4x4f>& GetBindposesForWriting() { return m_BindPose; }

protected:
    ~Mesh() override;

private:
    template <class TransferFunction>
    void TransferPlainData(TransferFunction& transfer);
    // Checks what a read left against itself, and empties the mesh when it does not hold together.
    void ValidateAfterRead();
    void ResetToEmpty();

    bool BeginChannelSetter(int channel, const void* data, std::size_t count, const char* name);
    void SetIndexData(std::size_t subMesh, const void* data, std::size_t count, std::int32_t topology, bool is16Bit);
    void PackIndexBuffer();
    void UpdateSubMeshVertexRange(std::size_t subMesh);
    // RecalculateSubMeshBounds for a mesh whose bounds are asked for again and again.
    void RecalculateSubMeshBoundsAgain(std::size_t subMesh);
    void ClearSkinCaches();
    void ReleaseDeviceMeshResource();
    void NotifyBoundsChanged();
    void NotifyIntermediateUsersOfDeletion();
    void DeleteSharedVBO();

    VertexData m_VertexData;
    std::uint8_t m_MeshCompression = 0;
    std::uint8_t m_StreamCompression = 0;
    bool m_IsReadable = true;
    bool m_KeepVertices = false;
    bool m_KeepIndices = false;
    std::uint32_t m_MeshID = 0;
    std::int32_t m_MeshUsageFlags = 0;
    std::vector<std::uint8_t> m_IndexBuffer;
    std::vector<SubMesh> m_SubMeshes{SubMesh{}};
    std::vector<Matrix4x4f> m_BindPose;
    std::vector<MeshBlendShape> m_Shapes;
    std::vector<MeshBlendShapeVertex> m_ShapeVertices;
    std::vector<BoneBounds> m_CachedBonesBounds;
    std::vector<BoneInfluence> m_Skin;
    std::vector<BoneInfluence2> m_CachedSkin2;
    std::vector<std::int32_t> m_CachedSkin1;
    std::int32_t m_MaxBoneIndex = -1;
    AABB m_LocalAABB;
    // A sub-mesh's indices as its bounds last read them, and, once read twice unchanged, its vertices in the order
    // they are first named there: a vertex named again cannot move a box that already holds it.
    struct BoundsVisit
    {
        std::vector<std::uint16_t> indices;
        std::vector<std::uint16_t> order;
        std::uint32_t vertexCount = 0;
    };
    std::vector<BoundsVisit> m_BoundsVisits;
    List<Object> m_ObjectUsers;
    List<IntermediateRenderer> m_IntermediateUsers;
    std::uintptr_t m_DeviceMeshResource = 0;
    bool m_HasDeviceMeshResource = false;
    InstanceID m_Owner = kNoInstanceID;
    VBO* m_VBO = nullptr;
    std::unique_ptr<MeshCollision> m_CollisionData = MakeMeshCollision();
    ChannelMask m_ChannelsInVBO = 0;
    // Set when loading freed the index copy that the VBO holds; the VBO is then kept without one.
    bool m_IndicesDropped = false;
    bool m_VerticesDirty = true;
    bool m_IndicesDirty = true;
    std::uint32_t m_ContentVersion = 0;
    bool m_IsDynamic = false;
    bool m_IsInternal = false;
};

// The owner's private mesh: the same mesh when it already belongs to the owner, else a copy (or, for a mesh
// without vertices, the mesh itself) that it owns from now on.
Mesh* InstantiateMeshForOwner(Mesh* mesh, Object& owner);

// The small IDs that meshes take when first loaded, for sorting draws by mesh.
IndexFreeList& GetMeshIDPool();
