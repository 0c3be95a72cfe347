// A set of renderers drawn at levels of detail. It loads its levels (each a screen height and the renderers shown
// at it), points each listed renderer at itself, and takes a group index while its game object is active, which the
// renderer scene stores in the renderers' nodes. Choosing a level by screen size is not done: every level is culled
// alike.
// Main thread only.
#pragma once

#include "Core/Math/Vector3f.h"
#include "Objects/Component.h"
#include "Objects/PPtr.h"

#include <cstdint>
#include <vector>

class Renderer;

struct LODLevel
{
    float m_ScreenRelativeHeight = 0.0f;
    std::vector<PPtr<Renderer>> m_Renderers;

    static constexpr const char* GetTypeString() { return "LOD"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ScreenRelativeHeight, "screenRelativeHeight");
        transfer.Transfer(m_Renderers, "renderers");
    }
};

class LODGroup final : public Component
{
    DECLARE_OBJECT_CLASS(LODGroup, Component)

public:
    // Levels past this one do not fit the renderer scene's level mask.
    static constexpr int kMaxLODLevels = 8;

    explicit LODGroup(MemoryLabel label) : Super(label) {}
    ~LODGroup() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnLoaded(LoadMode mode) override;
    void Deactivate(DeactivateMode mode) override;
    void WillDestroy() override;

    const std::vector<LODLevel>& GetLODs() const { return m_LODs; }
    void SetLODs(std::vector<LODLevel> levels);
    // 0 while the group's game object is not active.
    int GetGroupIndex() const { return m_GroupIndex; }
    // Bit i for each level i that lists the renderer.
    std::uint8_t GetLevelMask(const Renderer& renderer) const;
    // A renderer being destroyed leaves every level; the last entry of a level fills its place.
    void RemoveRenderer(const Renderer& renderer);

private:
    void AddToManager();
    void RemoveFromManager();
    void AttachRenderers();
    void DetachRenderers();

    Vector3f m_LocalReferencePoint;
    float m_Size = 1.0f;
    std::vector<LODLevel> m_LODs;
    int m_GroupIndex = 0;
};
