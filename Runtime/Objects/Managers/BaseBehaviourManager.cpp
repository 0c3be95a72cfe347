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

namespace
{
constexpr std::size_t kCacheLineSize = 64;
constexpr std::size_t kBehaviourLines = 2;
constexpr std::size_t kGameObjectLines = 2;

void Prefetch(const void* start, std::size_t lines)
{
    for (std::size_t line = 0; line < lines; ++line)
        __builtin_prefetch(static_cast<const char*>(start) + line * kCacheLineSize);
}

// The behaviours, their game objects and their scripts lie apart in memory, and a pass over many of them would mostly
// wait for it. So the pass asks for a behaviour two calls ahead, and for what the next one points to, whose own fields
// have arrived meanwhile.
void PrefetchAhead(const SafeListIterator<Behaviour>& walk)
{
    if (const Behaviour* next = walk.Peek())
    {
        if (const GameObject* gameObject = next->GetGameObjectIfResolved())
            Prefetch(gameObject, kGameObjectLines);
        if (const ScriptingObject* instance = next->GetScriptingObject())
            Prefetch(instance, 1);
        if (const Behaviour* afterNext = walk.Peek(1))
            Prefetch(afterNext, kBehaviourLines);
    }
}
} // namespace

void BaseBehaviourManager::RunPass(Operation operation)
{
    MergePendingLists();
    for (auto& [orderKey, lists] : m_Lists)
    {
        SafeListIterator<Behaviour> walk(lists.active);
        while (Behaviour* behaviour = walk.Next())
        {
            PrefetchAhead(walk);
            (behaviour->*operation)();
        }
    }
}
