/*
 * Keeps the table of 32 area layers, fills it with defaults and stores it as one field per layer.
 * The constructor resets the table, so the costs are usable before Transfer has read anything.
 * Transfer takes the field names from a list built once, and both cost accessors check the index
 * before they touch the table.
 */
#include "Navigation/NavMeshLayers.h"

#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Transfer/Transfers.h"

namespace
{
// "Built-in Layer 0" to "Built-in Layer 2", then "User Layer 0" to "User Layer 28".
const std::array<std::string, NavMeshLayers::kLayerCount>& GetLayerFieldNames()
{
    // Built on the first call and then kept, so the c_str pointers handed to Transfer stay valid.
    // With three built-in layers, index 2 gives "Built-in Layer 2" and index 3 gives "User Layer
    // 0".
    static const auto names = [] {
        std::array<std::string, NavMeshLayers::kLayerCount> made;
        for (int index = 0; index < NavMeshLayers::kLayerCount; ++index)
        {
            made[static_cast<std::size_t>(index)] =
                index < NavMeshLayers::kBuiltinLayerCount
                    ? Format("Built-in Layer %d", index)
                    : Format("User Layer %d", index - NavMeshLayers::kBuiltinLayerCount);
        }
        return made;
    }();
    return names;
}
} // namespace

template <class TransferFunction>
void NavMeshLayerData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name", (editType & kNameEditable) != 0 ? kNoMetaFlags : kMetaNotEditable);
    transfer.Align();
    transfer.Transfer(cost, "cost", (editType & kCostEditable) != 0 ? kNoMetaFlags : kMetaNotEditable);
    transfer.Transfer(editType, "editType");
}

NavMeshLayers::NavMeshLayers(MemoryLabel label) : Super(label)
{
    ResetDefaults();
}

void NavMeshLayers::ResetDefaults()
{
    // Clears earlier values first: the 29 layers not set below get an empty name, cost 1 and both
    // edit bits.
    m_Layers.fill({});
    m_Layers[0] = {"Default", 1.0f, NavMeshLayerData::kCostEditable};
    m_Layers[1] = {"Not Walkable", 1.0f, 0};
    m_Layers[2] = {"Jump", 2.0f, NavMeshLayerData::kCostEditable};
}

template <class TransferFunction>
void NavMeshLayers::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    const auto& names = GetLayerFieldNames();
    for (std::size_t index = 0; index < m_Layers.size(); ++index)
        transfer.Transfer(m_Layers[index], names[index].c_str());
}

INSTANTIATE_OBJECT_TRANSFER(NavMeshLayers);

float NavMeshLayers::GetLayerCost(int index) const
{
    if (index < 0 || index >= kLayerCount)
    {
        LogError("Index out of bounds", GetInstanceID());
        return 0.0f;
    }
    return m_Layers[static_cast<std::size_t>(index)].cost;
}

// The edit bits are not consulted here, so even layer 1, whose cost is marked not editable, takes
// a new cost.
void NavMeshLayers::SetLayerCost(int index, float cost)
{
    if (index < 0 || index >= kLayerCount)
    {
        LogError("Index out of bounds", GetInstanceID());
        return;
    }
    m_Layers[static_cast<std::size_t>(index)].cost = cost;
}

NavMeshLayers* GetNavMeshLayers()
{
    return GetManagerSlot<NavMeshLayers>(ManagerSlot::NavMeshLayers);
}
