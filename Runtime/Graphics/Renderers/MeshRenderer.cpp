/*
 * Draws meshes for game objects, singly or in batches. The renderer resolves its mesh reference to
 * a cached pointer and stays in that mesh's user list, whose messages mark bounds and scaled copy
 * as stale. A non-uniform scale is baked into a private copy of the mesh, made only when
 * GetMeshForRendering is next asked for it. RenderMultiple walks a sorted run of entries and joins
 * neighbours into static or dynamic batches where the rules allow, drawing the rest one by one.
 */
#include "Graphics/Renderers/MeshRenderer.h"

#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Device/VBO.h"
#include "Graphics/Device/VertexChannelBindings.h"
#include "Graphics/Meshes/Mesh.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/MessageHandler.h"
#include "Objects/Settings/BuildSettings.h"
#include "Objects/Transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

// The renderer's private copy of its mesh and the scale baked into it. The pointer does not free
// the mesh: DestroyScaledMesh has to destroy it as an object.
struct MeshRenderer::ScaledMeshRecord
{
    Matrix4x4f scale;
    Mesh* mesh = nullptr;
};

namespace
{
// What the change mask of "OnTransformChanged" has when the scale changed.
constexpr std::int32_t kScaleChanged = 8;

bool NearlyEqual(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int index = 0; index < 16; ++index)
    {
        // Written as a negated "less than" so that a NaN counts as different and the copy is
        // rebuilt.
        if (!(std::fabs(a[index] - b[index]) < 1e-5f))
            return false;
    }
    return true;
}

bool IsStrip(int topology)
{
    return topology == kPrimitiveTriangleStripDeprecated;
}

// What the batching rules compare of one entry.
struct Candidate
{
    MeshRenderer* renderer = nullptr;
    Mesh* mesh = nullptr;
    VBO* vbo = nullptr;
    const SubMesh* subMesh = nullptr;
    // The shared mesh of a statically batched renderer; kNoInstanceID marks one that is not
    // statically batched.
    InstanceID staticKey = kNoInstanceID;
    // The channels that the mesh has and the pass also reads. Members of one batch must agree on
    // them.
    std::uint32_t maskedChannels = 0;
};

// Collects what one entry needs to be drawn, and returns false when its mesh, vertex buffer or
// sub-mesh is lacking; out is then only partly filled. It can rebuild the scaled copy on the way,
// through GetMeshForRendering. The cast requires that each entry's renderer is a MeshRenderer.
bool Prepare(const RenderBatchEntry& entry, std::uint32_t channelMask, Candidate& out)
{
    out.renderer = static_cast<MeshRenderer*>(entry.renderer);
    out.mesh = out.renderer->GetMeshForRendering();
    if (out.mesh == nullptr)
        return false;
    out.vbo = out.mesh->GetSharedVBO(channelMask);
    out.subMesh = GetSubMeshClamped(*out.mesh, entry.subsetIndex);
    if (out.vbo == nullptr || out.subMesh == nullptr)
        return false;
    const Mesh* cached = out.renderer->GetCachedMesh();
    out.staticKey = out.renderer->IsStaticBatched() && cached != nullptr ? cached->GetInstanceID() : kNoInstanceID;
    out.maskedChannels = out.mesh->GetChannelsInVBO() & channelMask;
    return true;
}

// The matrix a renderer's draw is made with. A mesh whose vertex or index copy is gone cannot take a non-uniform
// scale into a private copy, so it is drawn with the full matrix of its transform instead.
void SetDrawMatrix(MeshRenderer& renderer, const Mesh& drawn, const Matrix4x4f& world, std::uint32_t type)
{
    GfxDevice& device = GetGfxDevice();
    if ((type & kNonUniformScaleTransform) != 0 && !drawn.HasSystemCopies() && !renderer.IsStaticBatched())
    {
        if (const Transform* transform = renderer.GetRenderingTransform())
        {
            Matrix4x4f full;
            transform->GetLocalToWorldMatrix(full);
            // The full matrix already holds the whole scale, so no inverse scale may be applied on
            // top. Of the given type only the odd-negative bit is carried over.
            device.SetInverseScale(1.0f);
            device.SetWorldMatrixAndType(full, kNonUniformScaleTransform | (type & kOddNegativeScaleTransform));
            return;
        }
    }
    device.SetWorldMatrixAndType(world, type);
}
} // namespace

MeshRenderer::MeshRenderer(MemoryLabel label) : Super(label, RendererType::Mesh) {}

MeshRenderer::~MeshRenderer()
{
    DestroyScaledMesh();
}

void MeshRenderer::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    handler.RegisterReceiver(kClassID, Messages::kOnTransformChanged,
                             [](Object& object, MessageID, const MessageArgument& argument) {
                                 auto& renderer = static_cast<MeshRenderer&>(object);
                                 // The value is a set of bits: 9 contains 8 and makes the scaled
                                 // copy stale, while 1 only marks the transform. A pure move or
                                 // turn thus keeps the copy.
                                 if ((argument.value & kScaleChanged) != 0)
                                     renderer.m_ScaledMeshDirty = true;
                                 renderer.SetTransformDirty();
                             });
    handler.RegisterReceiver(kClassID, Messages::kOnDidModifyMeshBounds,
                             [](Object& object, MessageID, const MessageArgument&) {
                                 static_cast<MeshRenderer&>(object).SetTransformDirty();
                             });
    handler.RegisterReceiver(kClassID, Messages::kOnDidModifyMeshDelete,
                             [](Object& object, MessageID, const MessageArgument&) {
                                 auto& renderer = static_cast<MeshRenderer&>(object);
                                 // Drops the pointer to the dying mesh and leaves its user list.
                                 // The stored reference stays, so a later UpdateCachedMesh can
                                 // resolve it again.
                                 renderer.m_CachedMesh = nullptr;
                                 renderer.m_MeshNode.RemoveFromList();
                             });
    handler.RegisterReceiver(
        kClassID, Messages::kOnDidModifyMesh,
        [](Object& object, MessageID, const MessageArgument&) { static_cast<MeshRenderer&>(object).OnMeshChanged(); });
}

void MeshRenderer::OnMeshChanged()
{
    // Tells GetMeshForRendering that the copy's contents are out of date, even if the scale has
    // not changed; the dirty flag alone would let it reuse the old copy.
    m_MeshModified = true;
    m_ScaledMeshDirty = true;
    SetTransformDirty();
}

void MeshRenderer::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    UpdateCachedMesh();
}

void MeshRenderer::Deactivate(DeactivateMode mode)
{
    Super::Deactivate(mode);
    DestroyScaledMesh();
}

void MeshRenderer::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_MeshReference = mesh;
    UpdateCachedMesh();
}

void MeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_MeshReference.Get();
    if (mesh == m_CachedMesh)
        return;
    // Subset indices refer to the mesh being replaced. With no mesh cached before, as on the first
    // load, they are kept, because they may have been loaded for this very mesh.
    if (m_CachedMesh != nullptr)
        ClearSubsetIndices();
    m_ScaledMeshDirty = true;
    m_MeshModified = true;
    m_CachedMesh = mesh;
    SetTransformDirty();
    // The node leaves the old mesh's list before it joins the new one; with a null mesh it ends up
    // in no list.
    m_MeshNode.RemoveFromList();
    if (mesh != nullptr)
        mesh->AddObjectUser(m_MeshNode);
}

void MeshRenderer::UpdateLocalAABB()
{
    if (m_CachedMesh == nullptr)
    {
        m_LocalAABB = AABB{};
        return;
    }
    // Without subset indices the renderer shows the whole mesh; with them, only the bounds of the
    // sub-meshes it draws count.
    if (GetSubsetIndices().empty())
    {
        m_LocalAABB = m_CachedMesh->GetBounds();
        return;
    }
    const int materials = GetMaterialCount();
    if (materials == 1)
    {
        const SubMesh* subMesh = GetSubMeshClamped(*m_CachedMesh, GetSubsetIndex(0));
        m_LocalAABB = subMesh != nullptr ? subMesh->localAABB : AABB{};
        return;
    }
    // An inside-out box, so the first sub-mesh replaces both corners. On x, a box at 0 with extent
    // 1 and one at 4 with extent 2 give low -1 and high 6, hence center 2.5 and extent 3.5.
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    Vector3f low(kInfinity, kInfinity, kInfinity);
    Vector3f high(-kInfinity, -kInfinity, -kInfinity);
    for (int index = 0; index < materials; ++index)
    {
        const SubMesh* subMesh = GetSubMeshClamped(*m_CachedMesh, GetSubsetIndex(index));
        if (subMesh == nullptr)
            continue;
        low = Min(low, subMesh->localAABB.center - subMesh->localAABB.extent);
        high = Max(high, subMesh->localAABB.center + subMesh->localAABB.extent);
    }
    // Still inside out when no sub-mesh was found; halving infinities would give NaN bounds.
    if (!(low.x <= high.x))
    {
        m_LocalAABB = AABB{};
        return;
    }
    m_LocalAABB.center = (low + high) * 0.5f;
    m_LocalAABB.extent = (high - low) * 0.5f;
}

Mesh* MeshRenderer::GetScaledMesh() const
{
    return m_ScaledMesh != nullptr ? m_ScaledMesh->mesh : nullptr;
}

void MeshRenderer::DestroyScaledMesh()
{
    if (m_ScaledMesh == nullptr)
        return;
    Mesh* mesh = m_ScaledMesh->mesh;
    // The record goes first, so GetScaledMesh already answers null while the mesh is being
    // destroyed.
    m_ScaledMesh.reset();
    if (mesh != nullptr)
        DestroyObjectImmediate(mesh);
}

// Returns the mesh to draw: the cached one, or a private copy with the non-uniform scale baked in.
// The work is done only when the dirty flag is set; other calls return the last result. Null when
// there is no cached mesh.
Mesh* MeshRenderer::GetMeshForRendering()
{
    if (m_CachedMesh == nullptr)
        return nullptr;
    // A statically batched renderer never gets a new copy here, and its dirty flag stays set.
    if (!m_ScaledMeshDirty || IsStaticBatched())
        return m_ScaledMesh != nullptr ? m_ScaledMesh->mesh : m_CachedMesh;

    m_ScaledMeshDirty = false;
    Matrix4x4f world;
    Matrix4x4f scale;
    float uniformScale = 1.0f;
    const Transform* transform = GetRenderingTransform();
    // Without a transform the type is 0, which leads to the cached mesh.
    const TransformType type =
        transform != nullptr ? transform->GetLocalToWorldMatrixSplitScale(world, scale, uniformScale) : 0;
    // Other scales need no copy, and without vertex and index data in system memory none can be
    // made; SetDrawMatrix deals with that second case.
    if ((type & kNonUniformScaleTransform) == 0 || !m_CachedMesh->HasSystemCopies())
    {
        DestroyScaledMesh();
        // Nothing is lost by clearing this: with the record gone, the next copy is built from
        // scratch.
        m_MeshModified = false;
        return m_CachedMesh;
    }
    // A scale message may leave the scale as it was. The copy is then still good, provided the
    // source mesh has not changed either.
    if (m_ScaledMesh != nullptr && !m_MeshModified && NearlyEqual(m_ScaledMesh->scale, scale))
        return m_ScaledMesh->mesh;

    if (m_ScaledMesh == nullptr)
        m_ScaledMesh = std::make_unique<ScaledMeshRecord>();
    // An existing copy is refilled rather than created anew. The new object is hidden and not
    // saved, since it belongs to this renderer alone.
    if (m_ScaledMesh->mesh == nullptr)
    {
        Mesh* copy = CreateObject<Mesh>();
        copy->ResetDefaults();
        copy->SetHideFlags(HideFlags::HideAndDontSave);
        copy->OnLoaded(LoadMode::CreatedFromCode);
        m_ScaledMesh->mesh = copy;
    }
    m_MeshModified = false;
    m_ScaledMesh->scale = scale;
    // Starts from the cached mesh each time, never from the previous copy, so scales do not pile
    // up.
    m_ScaledMesh->mesh->CopyTransformed(*m_CachedMesh, scale);
    return m_ScaledMesh->mesh;
}

void MeshRenderer::Render(int subsetIndex, const VertexChannelBindings& channels)
{
    Mesh* mesh = GetMeshForRendering();
    if (mesh == nullptr)
        return;
    VBO* vbo = mesh->GetSharedVBO(channels.GetSourceMask());
    if (vbo == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    // The scaled copy already contains the scale and is drawn with the matrix set on the device.
    // Only a non-uniformly scaled renderer without a copy needs its matrix set again.
    if (mesh != GetScaledMesh() && (GetTransformType() & kNonUniformScaleTransform) != 0)
        SetDrawMatrix(*this, *mesh, GetWorldMatrix(), GetTransformType());
    device.SetRendererPropertyBlock(GetCustomProperties());
    DrawSubMeshFromVBO(*mesh, *vbo, subsetIndex, channels);
    // Cleared so that the next draw does not inherit this renderer's properties.
    device.SetRendererPropertyBlock(nullptr);
}

int MeshRenderer::GetStaticBatchIndex() const
{
    // Subset indices mark a renderer that shares a combined mesh. Renderers of the same combined
    // mesh return the same number, 0 being kept for those outside any batch.
    if (GetSubsetIndices().empty() || m_CachedMesh == nullptr)
        return 0;
    return m_CachedMesh->GetInstanceID();
}

int MeshRenderer::GetMeshSortKey() const
{
    return m_CachedMesh != nullptr ? static_cast<int>(m_CachedMesh->GetMeshID()) : 0;
}

// An index outside the range, negative ones included, picks the last sub-mesh: with three
// sub-meshes both 5 and -1 give number 2. Null only for a mesh with no sub-meshes.
const SubMesh* GetSubMeshClamped(const Mesh& mesh, int index)
{
    const std::size_t count = mesh.GetSubMeshCount();
    if (count == 0)
        return nullptr;
    const std::size_t clamped =
        index < 0 || static_cast<std::size_t>(index) >= count ? count - 1 : static_cast<std::size_t>(index);
    return &mesh.GetSubMesh(clamped);
}

bool CanDynamicBatchMesh(const Mesh& mesh, std::uint32_t channelMask, std::uint32_t vertexCount)
{
    // A mesh whose copies went to the device has nothing left to transform on the CPU.
    if (mesh.GetStreamCompression() != 0 || mesh.GetIndexBuffer().empty() ||
        mesh.GetVertexData().GetDataPtr() == nullptr)
        return false;
    if (vertexCount > static_cast<std::uint32_t>(MeshRenderer::kMaxDynamicBatchVertices))
        return false;
    // The cost is vertices times channels read: 200 vertices with mask 1011 (three bits set) cost
    // 600 units.
    return vertexCount * static_cast<std::uint32_t>(std::popcount(channelMask)) <=
           static_cast<std::uint32_t>(MeshRenderer::kMaxDynamicBatchChannelUnits);
}

void DrawSubMeshFromVBO(const Mesh& mesh, VBO& vbo, int subMesh, const VertexChannelBindings& channels)
{
    const SubMesh* range = GetSubMeshClamped(mesh, subMesh);
    if (range == nullptr)
        return;
    vbo.DrawVBO(channels, range->firstByte, range->indexCount, range->topology, range->firstVertex, range->vertexCount);
}

// Draws the entries in the order given, so only neighbours can share a batch and the caller's
// sorting decides how well this works. Each turn of the loop takes a head entry, extends the run
// from it while the rules hold, draws the run and goes on after it.
void MeshRenderer::RenderMultiple(const RenderBatchEntry* entries, int count, const VertexChannelBindings& channels)
{
    GfxDevice& device = GetGfxDevice();
    // Remembered because SetDrawMatrix and the dynamic batches below set the device's value to 1;
    // drawOneByOne puts it back before each draw.
    const float inverseScale = device.GetInverseScale();
    const BuildSettings* buildSettings = GetBuildSettings();
    // Without build settings, batching is on.
    const bool dynamicBatching = buildSettings == nullptr || buildSettings->IsDynamicBatchingEnabled();
    const std::uint32_t channelMask = channels.GetSourceMask();

    const auto drawOneByOne = [&](int first, int end) {
        for (int index = first; index < end; ++index)
        {
            Candidate candidate;
            if (!Prepare(entries[index], channelMask, candidate))
                continue;
            device.SetInverseScale(inverseScale);
            SetDrawMatrix(*candidate.renderer, *candidate.mesh, entries[index].worldMatrix,
                          entries[index].transformType);
            device.SetRendererPropertyBlock(candidate.renderer->GetCustomProperties());
            DrawSubMeshFromVBO(*candidate.mesh, *candidate.vbo, entries[index].subsetIndex, channels);
            device.SetRendererPropertyBlock(nullptr);
        }
    };

    int index = 0;
    while (index < count)
    {
        Candidate first;
        if (!Prepare(entries[index], channelMask, first))
        {
            ++index;
            continue;
        }
        const RenderBatchEntry& head = entries[index];
        const int topology = first.subMesh->topology;
        const bool strip = IsStrip(topology);
        // Strips need extra indices where they are joined: one is counted for the head and three
        // for each further member. Strips of 10 and 7 indices count as 11 + 10 = 21.
        std::uint32_t indexTotal = first.subMesh->indexCount + (strip ? 1u : 0u);
        int end = index + 1;

        if (first.staticKey != kNoInstanceID)
        {
            const auto limit = static_cast<std::uint32_t>(device.GetMaxStaticBatchIndices());
            for (; end < count; ++end)
            {
                Candidate next;
                // An entry that cannot be prepared also ends the run; it becomes the next head and
                // is skipped there.
                if (!Prepare(entries[end], channelMask, next) || entries[end].transformType != head.transformType ||
                    next.staticKey != first.staticKey || next.subMesh->topology != topology || next.vbo != first.vbo ||
                    next.maskedChannels != first.maskedChannels)
                    break;
                const std::uint32_t added = next.subMesh->indexCount + (strip ? 3u : 0u);
                if (indexTotal + added > limit)
                    break;
                indexTotal += added;
            }
            // A batch of one gains nothing, and without the index data in system memory there is
            // nothing to gather from. The run is then drawn one by one.
            if (end - index >= 2 && !first.mesh->GetIndexBuffer().empty())
            {
                IndexBufferData indices;
                // Fetched once for the whole run, since its members are sub-meshes of one shared
                // mesh.
                first.mesh->GetIndexBufferData(indices);
                device.BeginStaticBatching(channels, topology);
                for (int member = index; member < end; ++member)
                {
                    Candidate entry;
                    // The result needs no check: the same entry passed when the run was built.
                    Prepare(entries[member], channelMask, entry);
                    device.StaticBatchMesh(entry.subMesh->firstVertex, entry.subMesh->vertexCount, indices,
                                           entry.subMesh->firstByte, entry.subMesh->indexCount);
                }
                device.EndStaticBatching(*first.vbo, head.worldMatrix, head.transformType,
                                         first.mesh->GetChannelsInVBO());
                first.mesh->SetDeviceMeshResource(device.AfterSkinningHook());
            }
            else
                drawOneByOne(index, end);
            index = end;
            continue;
        }

        const bool batchable = topology == kPrimitiveTriangles || strip;
        // A head that cannot be batched is drawn alone, and the search starts afresh at the next
        // entry.
        if (!dynamicBatching || !batchable ||
            !CanDynamicBatchMesh(*first.mesh, channelMask, first.subMesh->vertexCount) ||
            indexTotal >= kMaxDynamicBatchIndices)
        {
            drawOneByOne(index, index + 1);
            ++index;
            continue;
        }
        std::uint32_t vertexTotal = first.subMesh->vertexCount;
        for (; end < count; ++end)
        {
            Candidate next;
            // Unlike in a static run, the meshes and vertex buffers may differ here, as each
            // member's vertices are handed over separately. Type, topology and channels must still
            // match.
            if (!Prepare(entries[end], channelMask, next) || entries[end].transformType != head.transformType ||
                next.staticKey != kNoInstanceID || next.subMesh->topology != topology ||
                !CanDynamicBatchMesh(*next.mesh, channelMask, next.subMesh->vertexCount) ||
                next.maskedChannels != first.maskedChannels)
                break;
            const std::uint32_t added = next.subMesh->indexCount + (strip ? 3u : 0u);
            // An added member must keep the vertex total below its limit, while the index total
            // may reach its own exactly.
            if (vertexTotal + next.subMesh->vertexCount >= kMaxDynamicBatchTotalVertices ||
                indexTotal + added > kMaxDynamicBatchIndices)
                break;
            vertexTotal += next.subMesh->vertexCount;
            indexTotal += added;
        }
        // Nothing to draw in the whole run. A strip's total is never 0, because of the extra index
        // counted above.
        if (vertexTotal == 0 || indexTotal == 0)
        {
            index = end;
            continue;
        }
        if (end - index == 1)
        {
            drawOneByOne(index, end);
            index = end;
            continue;
        }
        // The device turns tangents with the batch's matrices as it does normals, so a pass that uses them is batched
        // like any other.
        const std::uintptr_t marker = device.BeforeSkinningHook();
        // The totals tell the device how much the members below will add, so they must be counted
        // by the same rules as the run was built.
        device.BeginDynamicBatching(channels, first.maskedChannels, vertexTotal, indexTotal, topology);
        for (int member = index; member < end; ++member)
        {
            Candidate entry;
            Prepare(entries[member], channelMask, entry);
            VertexBufferData vertices;
            // Only the channels that the pass reads are requested.
            entry.mesh->GetVertexBufferData(vertices, channelMask);
            IndexBufferData indices;
            entry.mesh->GetIndexBufferData(indices);
            entry.mesh->SetDeviceMeshResource(marker);
            // Each member brings its own matrix, which is how renderers in different places fit
            // into one draw.
            device.DynamicBatchMesh(entries[member].worldMatrix, vertices, entry.subMesh->firstVertex,
                                    entry.subMesh->vertexCount, indices, entry.subMesh->firstByte,
                                    entry.subMesh->indexCount);
        }
        // Members may differ in scale, since only their transform types were compared, so no
        // single inverse scale fits the batch.
        device.SetInverseScale(1.0f);
        // Every member has the same type, so the last one speaks for all. A uniform type is turned
        // into the non-uniform one by replacing its two lowest bits; the higher bits stay.
        std::uint32_t type = entries[end - 1].transformType;
        if ((type & kUniformScaleTransform) != 0)
            type = (type & ~3u) | kNonUniformScaleTransform;
        device.EndDynamicBatching(type);
        device.AfterSkinningHook();
        index = end;
    }
}
