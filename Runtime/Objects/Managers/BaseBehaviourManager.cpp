#include "Objects/Managers/BaseBehaviourManager.h"

#include "Objects/Behaviour.h"

void BaseBehaviourManager::AddToPending(BehaviourListNode& node, std::int32_t orderKey)
{
    m_Lists[orderKey].pending.push_back(node);
}

void BaseBehaviourManager::MergePendingLists()
{
    for (auto& [orderKey, lists] : m_Lists)
        lists.active.append(lists.pending);
}

void BaseBehaviourManager::RunPass(Operation operation)
{
    MergePendingLists();
    for (auto& [orderKey, lists] : m_Lists)
    {
        SafeListIterator<Behaviour> walk(lists.active);
        while (Behaviour* behaviour = walk.Next())
            (behaviour->*operation)();
    }
}
