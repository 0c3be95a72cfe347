// The draws of one material pass gathered by the render loops: consecutive renderers of one kind. A single entry
// is drawn through its renderer after the world matrix is set; two or more mesh renderers go to the mesh
// renderer's batching, which merges what it can, and two or more particle renderers to the drawer that the particle
// layer installs. Main thread only.
#pragma once

#include "Graphics/Renderers/MeshRenderer.h"

#include <vector>

class RendererBatch
{
public:
    // Whether `renderer` may join the entries gathered so far.
    bool Accepts(const BaseRenderer& renderer) const;
    void Add(BaseRenderer& renderer, int subsetIndex);
    bool IsEmpty() const { return m_Entries.empty(); }
    int GetCount() const { return static_cast<int>(m_Entries.size()); }
    const RenderBatchEntry& GetEntry(int index) const { return m_Entries[static_cast<std::size_t>(index)]; }
    // Draws the entries with the pass that is set up on the device; the entries stay for the next pass.
    void Flush(const VertexChannelBindings& channels) const;
    void Clear() { m_Entries.clear(); }

    static bool IsMeshRenderer(const BaseRenderer& renderer);
    // Whether consecutive renderers like this one are gathered into one batch.
    static bool IsBatchable(const BaseRenderer& renderer);

    // Draws a run of particle renderers; installed by the layer that owns them.
    using ParticleBatchDrawer = void (*)(const RenderBatchEntry* entries, int count,
                                         const VertexChannelBindings& channels);
    static void SetParticleBatchDrawer(ParticleBatchDrawer drawer);

private:
    std::vector<RenderBatchEntry> m_Entries;
};
