// The draws of one material pass gathered by the render loops: consecutive renderers of one kind. A single entry
// is drawn through its renderer after the world matrix is set; two or more mesh renderers go to the mesh
// renderer's batching, which merges what it can. Main thread only.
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

private:
    std::vector<RenderBatchEntry> m_Entries;
};
