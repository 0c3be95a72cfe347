// A behaviour holds one node for each manager it can join, and leaves by unlinking the node.
#pragma once

#include "Core/Containers/List.h"

#include <cstdint>
#include <map>

class Behaviour;

using BehaviourListNode = ListNode<Behaviour>;

// Calls one operation of every registered behaviour in each pass: by ascending order key, and in
// order of registration within a key. The calls may add, remove and destroy any behaviour; one
// that is added waits for the next pass. Only a new order key allocates. Main thread only.
class BaseBehaviourManager
{
public:
    virtual ~BaseBehaviourManager() = default;

    // Runs one pass.
    virtual void Update() = 0;

    // Moves `node` from wherever it is to the end of those waiting under `orderKey`.
    void AddToPending(BehaviourListNode& node, std::int32_t orderKey);

    // Puts the waiting behaviours of every key behind its active ones.
    void MergePendingLists();

protected:
    using Operation = void (Behaviour::*)();

    void RunPass(Operation operation);

private:
    struct Lists
    {
        List<Behaviour> active;
        List<Behaviour> pending;
    };

    std::map<std::int32_t, Lists> m_Lists;
};
