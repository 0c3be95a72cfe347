/*
 * Ties one renderer to the particle system on the same game object, to the meshes its particles
 * may use and to the scene's culling and drawing. The chosen meshes are packed into a cache with
 * their triangle lists; a mesh message empties that cache, and Render refills it before drawing.
 * Bounds arrive through SetLocalBounds, which marks the transform dirty so that
 * UpdateTransformInfo derives the world box from them. Render first finishes the update jobs,
 * since worker threads may still be moving particles until then.
 */
#include "Particles/ParticleSystemRenderer.h"

#include "Core/Containers/dynamic_array.h"
#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Device/VBO.h"
#include "Graphics/Device/VertexChannelLayout.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Meshes/TriangleStrips.h"
#include "Objects/GameObject.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/MessageHandler.h"
#include "Objects/Transfer/Transfers.h"
#include "Objects/Transform.h"
#include "Particles/ParticleDraw.h"
#include "Particles/ParticleHierarchy.h"
#include "Particles/ParticleQuads.h"
#include "Particles/ParticleRenderScratch.h"
#include "Particles/ParticleSystem.h"

#include <algorithm>

namespace
{
// The system is looked up at every call and not kept, so callers must handle null, which also
// covers a renderer without a game object.
ParticleSystem* FindSystem(const ParticleSystemRenderer& renderer)
{
    const GameObject* gameObject = renderer.GetGameObject();
    return gameObject != nullptr ? gameObject->QueryComponent<ParticleSystem>() : nullptr;
}

// The triangle list of a mesh's only sub-mesh: copied, or made from a strip; empty for other kinds.
void CopyTriangles(const Mesh& mesh, dynamic_array<std::uint16_t>& out)
{
    // Cleared first, so a mesh without indices or with another topology leaves an empty list
    // rather than the previous mesh's triangles.
    out.clear();
    const SubMesh& subMesh = mesh.GetSubMesh(0);
    const std::uint16_t* indices = mesh.GetSubMeshIndices(0);
    if (indices == nullptr || subMesh.indexCount == 0)
        return;
    if (subMesh.topology == kPrimitiveTriangles)
    {
        out.assign(indices, indices + subMesh.indexCount);
        return;
    }
    if (subMesh.topology == kPrimitiveTriangleStripDeprecated)
    {
        // The list is sized before it is filled: a strip of 5 indices with no degenerate triangle
        // gives 3 triangles, so room for 9 indices. If the resize fails, nothing is written.
        const std::size_t triangles = CountTrianglesInStrip(indices, subMesh.indexCount);
        if (out.resize_uninitialized(3 * triangles))
            DestripifyIndices(indices, subMesh.indexCount, out.data());
    }
}
} // namespace

void ParticleSystemRenderer::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    // Cached meshes are looked up again before the next draw: a changed mesh has new triangles, a deleted one none.
    const auto markStale = [](Object& object, MessageID, const MessageArgument&) {
        auto& renderer = static_cast<ParticleSystemRenderer&>(object);
        renderer.m_MeshCacheStale = true;
        // Every slot is dropped, whichever mesh changed, since the cache is refilled as a whole.
        // It also keeps a deleted mesh from being reached through GetCachedMesh.
        for (Mesh*& mesh : renderer.m_CachedMeshes)
            mesh = nullptr;
        for (ListNode<Object>& node : renderer.m_MeshUserNodes)
            node.RemoveFromList();
    };
    handler.RegisterReceiver(kClassID, Messages::kOnDidModifyMesh, markStale);
    handler.RegisterReceiver(kClassID, Messages::kOnDidModifyMeshDelete, markStale);
}

ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel label) : Super(label, RendererType::ParticleSystem)
{
    // Not in the scene until a particle system is found beside it.
    SetVisible(false);
}

ParticleSystemRenderer::~ParticleSystemRenderer() = default;

void ParticleSystemRenderer::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    CacheMeshes();
}

void ParticleSystemRenderer::ResetDefaults()
{
    Super::ResetDefaults();
    m_Settings = ParticleDrawSettings{};
    for (PPtr<Mesh>& mesh : m_Meshes)
        mesh = PPtr<Mesh>();
    m_LocalBounds = AABB::kZero;
}

// Unlinks everything, then fills the cache from the front. With slots holding nothing, A, a mesh
// of two sub-meshes and C, A lands in cache slot 0, C in slot 1, and slots 2 and 3 stay null. A
// cache slot therefore need not match the slot given to SetMesh.
void ParticleSystemRenderer::CacheMeshes()
{
    m_MeshCacheStale = false;
    int next = 0;
    for (int slot = 0; slot < kMeshCount; ++slot)
    {
        m_CachedMeshes[slot] = nullptr;
        m_MeshUserNodes[slot].RemoveFromList();
    }
    for (int slot = 0; slot < kMeshCount; ++slot)
    {
        Mesh* mesh = m_Meshes[slot].Get();
        if (mesh == nullptr)
            continue;
        // CopyTriangles reads sub-mesh 0 alone, so a mesh is taken only when it has exactly one.
        if (mesh->GetSubMeshCount() != 1)
        {
            // Lists filled in this pass lie below next, and next never exceeds slot, so this
            // cannot free one of them.
            m_MeshIndices[slot].clear_dealloc();
            continue;
        }
        m_CachedMeshes[next] = mesh;
        mesh->AddObjectUser(m_MeshUserNodes[next]);
        CopyTriangles(*mesh, m_MeshIndices[next]);
        ++next;
    }
}

void ParticleSystemRenderer::RefreshMeshCache()
{
    if (m_MeshCacheStale)
        CacheMeshes();
}

const Mesh* ParticleSystemRenderer::GetCachedMesh(int slot) const
{
    return slot >= 0 && slot < kMeshCount ? m_CachedMeshes[slot] : nullptr;
}

// The span views m_MeshIndices and must not be held across a call of CacheMeshes. The mesh pointer
// is tested because an unused slot may still hold indices from an earlier fill.
std::span<const std::uint16_t> ParticleSystemRenderer::GetCachedIndices(int slot) const
{
    if (slot < 0 || slot >= kMeshCount || m_CachedMeshes[slot] == nullptr)
        return {};
    return {m_MeshIndices[slot].data(), m_MeshIndices[slot].size()};
}

void ParticleSystemRenderer::UpdateTransformInfo()
{
    const Transform* transform = GetRenderingTransform();
    Vector3f position;
    Quaternionf rotation = Quaternionf::kIdentity;
    if (transform != nullptr)
        transform->GetPositionAndRotation(position, rotation);
    m_WorldMatrix.SetTR(position, rotation);
    m_TransformType = kNoScaleTransform;
    m_InverseScale = 1.0f;
    m_LocalAABB = m_LocalBounds;
    TransformAABBByPositionRotation(m_LocalAABB, position, rotation, m_WorldAABB);
}

void ParticleSystemRenderer::UpdateSceneRegistration()
{
    if (FindSystem(*this) != nullptr)
    {
        SetVisible(true);
        SetBoundsDirty();
    }
    else
    {
        SetInGlobalList(false);
    }
    Super::UpdateSceneRegistration();
}

void ParticleSystemRenderer::BecameVisible()
{
    Super::BecameVisible();
    if (ParticleSystem* system = FindSystem(*this))
        system->Uncull();
}

void ParticleSystemRenderer::BecameInvisible()
{
    Super::BecameInvisible();
    if (ParticleSystem* system = FindSystem(*this))
        system->OnBecameInvisible();
}

void ParticleSystemRenderer::RenderBatched(const RenderBatchEntry* entries, int count,
                                           const VertexChannelBindings& channels)
{
    RenderParticleBatch(entries, count, channels);
}

// Of this class's own fields, only the settings and mesh references pass through here. OnLoaded
// derives the cached meshes and triangles again, and the bounds come from the system's next step.
template <class TransferFunction>
void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Settings.renderMode, "m_RenderMode");
    transfer.Transfer(m_Settings.maxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_Settings.cameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_Settings.velocityScale, "m_VelocityScale");
    transfer.Transfer(m_Settings.lengthScale, "m_LengthScale");
    transfer.Transfer(m_Settings.sortingFudge, "m_SortingFudge");
    transfer.Transfer(m_Settings.normalDirection, "m_NormalDirection");
    transfer.Transfer(m_Settings.sortMode, "m_SortMode");
    transfer.Transfer(m_Meshes[0], "m_Mesh");
    transfer.Transfer(m_Meshes[1], "m_Mesh1");
    transfer.Transfer(m_Meshes[2], "m_Mesh2");
    transfer.Transfer(m_Meshes[3], "m_Mesh3");
}

INSTANTIATE_OBJECT_TRANSFER(ParticleSystemRenderer);

void ParticleSystemRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    // Not-finite values fail both comparisons; they take the nearest sound value too.
    if (!(m_Settings.maxParticleSize >= 0.0f))
        m_Settings.maxParticleSize = 0.0f;
    // NaN becomes 0 here and then passes the next test; 1.5 passes this one and is cut to 1 by the
    // next.
    if (!(m_Settings.normalDirection >= 0.0f))
        m_Settings.normalDirection = 0.0f;
    if (!(m_Settings.normalDirection <= 1.0f))
        m_Settings.normalDirection = 1.0f;
}

void ParticleSystemRenderer::UpdateLocalAABB()
{
    m_LocalAABB = m_LocalBounds;
}

void ParticleSystemRenderer::SetLocalBounds(const AABB& bounds)
{
    m_LocalBounds = bounds;
    SetBoundsDirty();
    // UpdateTransformInfo builds the world box from m_LocalBounds, so it has to run again after
    // new bounds.
    SetTransformDirty();
    SetInGlobalList(true);
}

void ParticleSystemRenderer::Render(int /*subsetIndex*/, const VertexChannelBindings& channels)
{
    // Has to come before any look at the particles: it waits for running steps and calls
    // EndUpdate, which merges the side particles. Drawing earlier could read buffers that a job is
    // writing.
    ParticleSystem::SyncUpdateJobs();
    ParticleSystem* system = FindSystem(*this);
    if (system == nullptr)
        return;
    RefreshMeshCache();
    const std::size_t total = CountHierarchyParticles(*system);
    if (total != 0)
        DrawParticleHierarchy(*system, *this, channels, nullptr, total);
}
