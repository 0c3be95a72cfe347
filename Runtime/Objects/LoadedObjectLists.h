// Objects that were read or made together (a level, a clone, a newly active subtree), to be registered and told that
// loading has finished in a fixed order: managers, assets, physics bodies, game objects and components, scripts.
//
// Each object is looked up again at its turn, so one that an earlier OnLoaded destroyed is skipped. Nothing is locked
// here but the object registry; waking is for the main thread.
#pragma once

#include "Core/Containers/dynamic_array.h"
#include "Objects/Object.h"

#include <array>
#include <cstddef>
#include <vector>

class LoadedObjectLists
{
public:
    // In waking order.
    enum class List
    {
        Managers,
        Assets,
        Rigidbodies,
        GameObjectsAndComponents,
        LateComponents,
        MonoBehaviours
    };

    explicit LoadedObjectLists(MemoryLabel label);

    // Makes room for `count` objects in every list but the managers'.
    void Reserve(std::size_t count);
    void Add(Object& object);

    // Enters objects that were created outside the registry. They must all still exist.
    void RegisterLoadedObjectLists();

    // Lets registered objects that were read from a file repair themselves. It comes before any of them is woken.
    void CheckConsistency();

    // Wakes each list by ascending instance ID.
    void AwakeByInstanceID(LoadMode mode);
    void AwakeOneList(List list, LoadMode mode);
    // Wakes each list in the order it was filled, except the scripts: they go by execution order, and within one order
    // by descending instance ID.
    void AwakeInScriptOrder(LoadMode mode);

    std::vector<InstanceID> GetInstanceIDs(List list) const;

    void Clear();
    void ClearList(List list);

private:
    struct Entry
    {
        Object* object;
        InstanceID instanceID;
        int executionOrder; // filled in just before the scripts are sorted
    };
    using Entries = dynamic_array<Entry>;
    static constexpr std::size_t kListCount = static_cast<std::size_t>(List::MonoBehaviours) + 1;

    Entries& GetEntries(List list) { return m_Lists[static_cast<std::size_t>(list)]; }
    static void SortByScriptOrder(Entries& entries);
    static void Awake(const Entries& entries, LoadMode mode);

    std::array<Entries, kListCount> m_Lists;
};
