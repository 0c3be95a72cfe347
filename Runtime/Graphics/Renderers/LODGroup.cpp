/*
 * Keeps the links between a group, its renderers and the table of active groups in step. Loading
 * or replacing the levels points the listed renderers at the group; destruction takes those
 * pointers back. The table gives each active group its index, and both the table and the group
 * must change together.
 */
#include "Graphics/Renderers/LODGroup.h"

#include "Graphics/Renderers/Renderer.h"
#include "Objects/GameObject.h"
#include "Objects/Transfer/Transfers.h"

#include <algorithm>

namespace
{
// Slot 0 stays empty: index 0 means no group.
std::vector<LODGroup*>& ActiveGroups()
{
    static std::vector<LODGroup*> s_Groups{nullptr};
    return s_Groups;
}
} // namespace

template <class TransferFunction>
void LODGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LocalReferencePoint, "m_LocalReferencePoint");
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_LODs, "m_LODs");
}

INSTANTIATE_OBJECT_TRANSFER(LODGroup);

LODGroup::~LODGroup()
{
    // Leaving the table first keeps it from holding a pointer to a dead group; a group that
    // already left has index 0 and nothing happens.
    RemoveFromManager();
    DetachRenderers();
}

void LODGroup::WillDestroy()
{
    Super::WillDestroy();
    DetachRenderers();
}

void LODGroup::OnLoaded(LoadMode mode)
{
    AttachRenderers();
    Super::OnLoaded(mode);
    const GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActive())
        AddToManager();
}

void LODGroup::Deactivate(DeactivateMode mode)
{
    Super::Deactivate(mode);
    RemoveFromManager();
}

void LODGroup::SetLODs(std::vector<LODLevel> levels)
{
    // Must come before the levels are replaced, since detaching walks m_LODs: a renderer missing
    // from the new levels would otherwise go on pointing here.
    DetachRenderers();
    m_LODs = std::move(levels);
    AttachRenderers();
}

std::uint8_t LODGroup::GetLevelMask(const Renderer& renderer) const
{
    std::uint8_t mask = 0;
    const int count = std::min(static_cast<int>(m_LODs.size()), kMaxLODLevels);
    for (int level = 0; level < count; ++level)
    {
        const auto& renderers = m_LODs[static_cast<std::size_t>(level)].m_Renderers;
        // A renderer listed in levels 0 and 2 gets 1 + 4 = 5; one that is not listed gets 0.
        if (std::find(renderers.begin(), renderers.end(), PPtr<Renderer>(&renderer)) != renderers.end())
            mask |= static_cast<std::uint8_t>(1u << level);
    }
    return mask;
}

void LODGroup::RemoveRenderer(const Renderer& renderer)
{
    const PPtr<Renderer> gone(&renderer);
    for (LODLevel& level : m_LODs)
    {
        auto& renderers = level.m_Renderers;
        // Each search starts over because the entry moved into the hole may be the same renderer:
        // removing A from [A, B, A] gives [A, B], then [B]. The order within a level is not kept.
        for (auto entry = std::find(renderers.begin(), renderers.end(), gone); entry != renderers.end();
             entry = std::find(renderers.begin(), renderers.end(), gone))
        {
            *entry = renderers.back();
            renderers.pop_back();
        }
    }
}

void LODGroup::AddToManager()
{
    if (m_GroupIndex != 0)
        return;
    std::vector<LODGroup*>& groups = ActiveGroups();
    m_GroupIndex = static_cast<int>(groups.size());
    groups.push_back(this);
}

void LODGroup::RemoveFromManager()
{
    if (m_GroupIndex == 0)
        return;
    std::vector<LODGroup*>& groups = ActiveGroups();
    const auto index = static_cast<std::size_t>(m_GroupIndex);
    // The last group takes the hole, as renderer nodes do.
    if (index < groups.size() && groups[index] == this)
    {
        // With [null, A, B, C], removing A moves C to slot 1 and gives it index 1, so an active
        // group's index can change. The last group overwrites itself here, which is why its own
        // index is zeroed only afterwards.
        groups[index] = groups.back();
        groups[index]->m_GroupIndex = m_GroupIndex;
        groups.pop_back();
    }
    m_GroupIndex = 0;
}

void LODGroup::AttachRenderers()
{
    for (const LODLevel& level : m_LODs)
    {
        for (const PPtr<Renderer>& reference : level.m_Renderers)
        {
            if (Renderer* renderer = reference.Get())
                renderer->SetLODGroup(this);
        }
    }
}

void LODGroup::DetachRenderers()
{
    for (const LODLevel& level : m_LODs)
    {
        for (const PPtr<Renderer>& reference : level.m_Renderers)
        {
            Renderer* renderer = reference.GetIfLoaded();
            // A renderer listed by two groups belongs to the one attached last, and the other must
            // not clear that link.
            if (renderer != nullptr && renderer->GetLODGroup() == this)
                renderer->SetLODGroup(nullptr);
        }
    }
}
