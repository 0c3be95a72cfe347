/*
 * Links listeners into chains whose nodes come from a pool. CallListeners keeps its position in a
 * Walk on the stack, and Release corrects all such positions before it frees a node, which is what
 * lets callbacks change the chain that is calling them.
 */
#include "Objects/EventManager.h"

#include "Core/Process/RuntimeInitializers.h"

#include <new>
#include <optional>

namespace
{
constexpr std::size_t kPoolAllocationSize = 4096;

std::optional<EventManager> s_EventManager;

const RuntimeInitializer s_Initializer([] { s_EventManager.emplace(); }, [] { s_EventManager.reset(); });
} // namespace

EventManager& GetEventManager()
{
    return *s_EventManager;
}

EventManager::EventManager() : m_Pool("EventManager", sizeof(EventListener), kPoolAllocationSize) {}

EventListener* EventManager::AddListener(EventCallback callback, void* userData, EventListener* head)
{
    void* block = m_Pool.Allocate();
    // The new node goes in front of the head, where a walk in progress cannot reach it. Without
    // memory the old head is returned and nothing is added.
    return block != nullptr ? new (block) EventListener{userData, head, callback} : head;
}

EventListener* EventManager::RemoveListener(EventListener* head, EventCallback callback, void* userData)
{
    // `link` is the pointer that leads to the node, so taking out the head and taking out a later
    // node are the same assignment.
    for (EventListener** link = &head; *link != nullptr; link = &(*link)->next)
    {
        if ((*link)->callback == callback && (*link)->userData == userData)
        {
            *link = Release(*link);
            break;
        }
    }
    return head;
}

void EventManager::ReleaseChain(EventListener* head)
{
    while (head != nullptr)
        head = Release(head);
}

void EventManager::CallListeners(EventListener* head, Object* sender, ObjectEvent event)
{
    Walk walk{head, m_InnermostWalk};
    m_InnermostWalk = &walk;
    while (walk.next != nullptr)
    {
        // A copy, because the callback may remove its own listener and so free the node.
        const EventListener listener = *walk.next;
        // Moves on before the call so that Release can correct it. In a chain A, B, C, `next` is B
        // while A runs; if A removes B, it becomes C.
        walk.next = listener.next;
        listener.callback(listener.userData, sender, event);
    }
    // The walk is a local variable and must leave the stack of walks before it goes out of scope.
    m_InnermostWalk = walk.outer;
}

EventListener* EventManager::Release(EventListener* listener)
{
    EventListener* successor = listener->next;
    // Nested calls may stand at the same node, so the outer walks are corrected as well as the
    // innermost.
    for (Walk* walk = m_InnermostWalk; walk != nullptr; walk = walk->outer)
    {
        if (walk->next == listener)
            walk->next = successor;
    }

    m_Pool.Deallocate(listener);
    return successor;
}
