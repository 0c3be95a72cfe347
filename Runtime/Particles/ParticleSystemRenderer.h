// The renderer that draws the particles of the particle system on its game object. It keeps the drawing settings and
// the local bounds that the system hands it after each step, answers the render loop's culling and sort questions,
// and builds the particles' quads in view space into the device's dynamic buffer. Main thread only.
#pragma once

#include "Core/Math/AABB.h"
#include "Graphics/Renderers/Renderer.h"
#include "Objects/PPtr.h"
#include "Particles/ParticleDrawSettings.h"

#include <cstdint>

class Mesh;
class ParticleSystem;

class ParticleSystemRenderer final : public Renderer
{
    DECLARE_OBJECT_CLASS(ParticleSystemRenderer, Renderer)

public:
    static constexpr int kMeshCount = 4;

    explicit ParticleSystemRenderer(MemoryLabel label);
    ~ParticleSystemRenderer() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void CheckConsistency() override;
    void UpdateLocalAABB() override;
    void Render(int subsetIndex, const VertexChannelBindings& channels) override;
    float GetSortingFudge() const override { return m_Settings.sortingFudge; }

    const ParticleDrawSettings& GetDrawSettings() const { return m_Settings; }
    ParticleDrawSettings& GetDrawSettings() { return m_Settings; }
    // Bounds of the drawn particles in the renderer's space; the system sets them at the end of its step.
    void SetLocalBounds(const AABB& bounds);
    const AABB& GetLocalBounds() const { return m_LocalBounds; }

private:
    ParticleDrawSettings m_Settings;
    PPtr<Mesh> m_Meshes[kMeshCount];
    AABB m_LocalBounds = AABB::kZero;
};
