// The project's 32 navigation area layers: a name, the cost of crossing the area, and which of the two may be edited.
// Agents take the costs when they join the crowd. Main thread only.
#pragma once

#include "Objects/Managers/GlobalGameManager.h"

#include <array>
#include <cstdint>
#include <string>

struct NavMeshLayerData
{
    // Bits of `editType`.
    static constexpr std::int32_t kNameEditable = 0x1;
    static constexpr std::int32_t kCostEditable = 0x2;

    std::string name;
    float cost = 1.0f;
    std::int32_t editType = kNameEditable | kCostEditable;

    static constexpr const char* GetTypeString() { return "NavMeshLayerData"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class NavMeshLayers final : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(NavMeshLayers, GlobalGameManager)

public:
    static constexpr int kLayerCount = 32;
    static constexpr int kBuiltinLayerCount = 3;

    explicit NavMeshLayers(MemoryLabel label);

    void ResetDefaults() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Logs and answers 0 for an index outside 0 to 31.
    float GetLayerCost(int index) const;
    const NavMeshLayerData& GetLayer(int index) const { return m_Layers[static_cast<std::size_t>(index)]; }
    void SetLayerCost(int index, float cost);

private:
    std::array<NavMeshLayerData, kLayerCount> m_Layers;
};

// Null while no layers are loaded.
NavMeshLayers* GetNavMeshLayers();
