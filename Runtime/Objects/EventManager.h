// Keeps the chains of listeners through which objects report what happens to them. A chain belongs to
// whoever holds its head; its nodes come from one pool. While a chain is being called its listeners
// may add and remove listeners or release the chain: removed ones are not called any more, and added
// ones wait for the next event. Main thread only.
#pragma once

#include "Core/Memory/MemoryPool.h"

class Object;

enum class ObjectEvent
{
    BecameVisible = 0,
    BecameInvisible = 1,
    WillBeDestroyed = 2,
};

using EventCallback = void (*)(void* userData, Object* sender, ObjectEvent event);

struct EventListener
{
    void* userData;
    EventListener* next;
    EventCallback callback;
};

class EventManager
{
public:
    EventManager();

    // Both answer the chain's new head. Removal takes out the newest listener that matches, if any.
    [[nodiscard]] EventListener* AddListener(EventCallback callback, void* userData, EventListener* head);
    [[nodiscard]] EventListener* RemoveListener(EventListener* head, EventCallback callback, void* userData);

    void ReleaseChain(EventListener* head);

    // Calls the listeners, newest first.
    void CallListeners(EventListener* head, Object* sender, ObjectEvent event);

private:
    // A call of CallListeners in progress. Calls nest, so the walks form a stack.
    struct Walk
    {
        EventListener* next;
        Walk* outer;
    };

    // Answers the listener's successor, to which every walk that was about to call it moves on.
    EventListener* Release(EventListener* listener);

    MemoryPool m_Pool;
    Walk* m_InnermostWalk = nullptr;
};

// Exists between the runtime initialisers and their clean-up.
EventManager& GetEventManager();
