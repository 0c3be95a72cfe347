// The renderer that draws the particles of the particle system on its game object. It keeps the drawing settings and
// the local bounds that the system hands it after each step, answers the render loop's culling and sort questions,
// and builds the particles' quads in view space into the device's dynamic buffer. Main thread only.
#pragma once

#include "Core/Containers/List.h"
#include "Core/Containers/dynamic_array.h"
#include "Core/Math/AABB.h"
#include "Graphics/Renderers/Renderer.h"
#include "Objects/PPtr.h"
#include "Particles/ParticleDrawSettings.h"

#include <cstdint>
#include <span>

class Mesh;
class ParticleSystem;
struct RenderBatchEntry;

class ParticleSystemRenderer final : public Renderer
{
    DECLARE_OBJECT_CLASS(ParticleSystemRenderer, Renderer)

public:
    static constexpr int kMeshCount = 4;

    explicit ParticleSystemRenderer(MemoryLabel label);
    ~ParticleSystemRenderer() override;

    static void InitializeClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnLoaded(LoadMode mode) override;
    void CheckConsistency() override;
    void ResetDefaults() override;
    void UpdateLocalAABB() override;
    // The world box is the local one moved by the transform's position and rotation: particles are not scaled.
    void UpdateTransformInfo() override;
    void UpdateSceneRegistration() override;
    void BecameVisible() override;
    void BecameInvisible() override;
    void Render(int subsetIndex, const VertexChannelBindings& channels) override;
    float GetSortingFudge() const override { return m_Settings.sortingFudge; }

    // Draws a run of particle renderers that share a pass, several to a draw.
    static void RenderBatched(const RenderBatchEntry* entries, int count, const VertexChannelBindings& channels);

    // The usable particle meshes, packed to the front, and their triangle lists. Re-made when a mesh changed or
    // went away.
    void CacheMeshes();
    const Mesh* GetCachedMesh(int slot) const;
    std::span<const std::uint16_t> GetCachedIndices(int slot) const;
    void SetMesh(int slot, PPtr<Mesh> mesh) { m_Meshes[slot] = mesh; }

    const ParticleDrawSettings& GetDrawSettings() const { return m_Settings; }
    ParticleDrawSettings& GetDrawSettings() { return m_Settings; }
    // Bounds of the drawn particles in the renderer's space; the system sets them at the end of its step.
    void SetLocalBounds(const AABB& bounds);
    const AABB& GetLocalBounds() const { return m_LocalBounds; }

private:
    void RefreshMeshCache();

    ParticleDrawSettings m_Settings;
    Mesh* m_CachedMeshes[kMeshCount] = {};
    dynamic_array<std::uint16_t> m_MeshIndices[kMeshCount] = {
        dynamic_array<std::uint16_t>(MemoryLabel::Particles), dynamic_array<std::uint16_t>(MemoryLabel::Particles),
        dynamic_array<std::uint16_t>(MemoryLabel::Particles), dynamic_array<std::uint16_t>(MemoryLabel::Particles)};
    // How the cached meshes tell this renderer that they changed or go away.
    ListNode<Object> m_MeshUserNodes[kMeshCount] = {ListNode<Object>(this), ListNode<Object>(this),
                                                    ListNode<Object>(this), ListNode<Object>(this)};
    bool m_MeshCacheStale = false;
    PPtr<Mesh> m_Meshes[kMeshCount];
    AABB m_LocalBounds = AABB::kZero;
};
