/*
 * Sorts loaded objects into lists by class, then wakes them list after list through OnLoaded.
 * Registration uses the stored pointers and so must happen while every listed object still exists.
 * The later passes look each object up by instance ID instead and skip those that are gone.
 */
#include "Objects/LoadedObjectLists.h"

#include <algorithm>

namespace
{
using ListKind = LoadedObjectLists::List;

// Kept for a class of components that wakes after all others and before the scripts. None has this number yet.
constexpr ClassID kLateComponentClassID{156};

ListKind ChooseList(ClassID classID)
{
    // The exact matches come before the general component test, which would otherwise claim
    // scripts and rigidbodies as well. What is neither a game object, a component nor a manager
    // ends up among the assets.
    if (classID == ClassID::MonoBehaviour)
        return ListKind::MonoBehaviours;
    if (classID == kLateComponentClassID)
        return ListKind::LateComponents;
    if (classID == ClassID::Rigidbody)
        return ListKind::Rigidbodies;
    if (classID == ClassID::GameObject || ClassDerivesFrom(classID, ClassID::Component))
        return ListKind::GameObjectsAndComponents;
    return ClassDerivesFrom(classID, ClassID::GameManager) ? ListKind::Managers : ListKind::Assets;
}

int GetExecutionOrder(InstanceID behaviourID)
{
    ScriptingHooks* scripting = GetScriptingHooks();
    Object* behaviour = InstanceIDToObject(behaviourID);
    // Without hooks or a live object the order is 0, so the entry sorts among the scripts that
    // have order 0.
    return scripting && behaviour ? scripting->GetScriptExecutionOrder(*behaviour) : 0;
}
} // namespace

LoadedObjectLists::LoadedObjectLists(MemoryLabel label)
    : m_Lists{Entries(label), Entries(label), Entries(label), Entries(label), Entries(label), Entries(label)}
{
}

void LoadedObjectLists::Reserve(std::size_t count)
{
    for (Entries& entries : m_Lists)
    {
        // Any of these lists might receive all the objects, so each gets the full room: a count of
        // 100 reserves 500 entries over five lists. The managers' list grows as needed.
        if (&entries != &GetEntries(List::Managers))
            entries.reserve(count);
    }
}

void LoadedObjectLists::Add(Object& object)
{
    // The order stays 0 until SortByScriptOrder fills it in.
    GetEntries(ChooseList(object.GetClassID())).push_back({&object, object.GetInstanceID(), 0});
}

void LoadedObjectLists::RegisterLoadedObjectLists()
{
    const ObjectRegistryLock lock;
    for (const Entries& entries : m_Lists)
    {
        for (const Entry& entry : entries)
            Object::RegisterWithClassID(entry.object);
    }
}

void LoadedObjectLists::CheckConsistency()
{
    for (const Entries& entries : m_Lists)
    {
        for (const Entry& entry : entries)
        {
            if (Object* object = FindObjectInMemory(entry.instanceID))
                object->CheckConsistency();
        }
    }
}

void LoadedObjectLists::AwakeByInstanceID(LoadMode mode)
{
    for (std::size_t index = 0; index < kListCount; ++index)
        AwakeOneList(static_cast<List>(index), mode);
}

void LoadedObjectLists::AwakeOneList(List list, LoadMode mode)
{
    Entries& entries = GetEntries(list);
    // Lists are sorted one at a time, just before they wake, in ascending instance ID.
    std::ranges::sort(entries, {}, &Entry::instanceID);
    Awake(entries, mode);
}

void LoadedObjectLists::AwakeInScriptOrder(LoadMode mode)
{
    for (Entries& entries : m_Lists)
    {
        // Not before their turn: the scripts that give the order are among the assets.
        if (&entries == &GetEntries(List::MonoBehaviours))
            SortByScriptOrder(entries);
        // The other lists wake in the order they already have, which is that of Add unless they
        // were sorted before.
        Awake(entries, mode);
    }
}

std::vector<InstanceID> LoadedObjectLists::GetInstanceIDs(List list) const
{
    std::vector<InstanceID> instanceIDs;
    for (const Entry& entry : m_Lists[static_cast<std::size_t>(list)])
        instanceIDs.push_back(entry.instanceID);
    return instanceIDs;
}

void LoadedObjectLists::Clear()
{
    for (Entries& entries : m_Lists)
        entries.clear_dealloc();
}

void LoadedObjectLists::ClearList(List list)
{
    GetEntries(list).clear_dealloc();
}

void LoadedObjectLists::SortByScriptOrder(Entries& entries)
{
    // Orders are fetched once, ahead of the sort, so the comparison works on fixed values and
    // makes no scripting calls.
    for (Entry& entry : entries)
        entry.executionOrder = GetExecutionOrder(entry.instanceID);
    std::ranges::sort(entries, [](const Entry& a, const Entry& b) {
        // Equal orders fall back to descending instance ID, the reverse of AwakeOneList. Order 0
        // with IDs 10 and 12 and order -5 with ID 8 wake as 8, 12, 10.
        return a.executionOrder != b.executionOrder ? a.executionOrder < b.executionOrder : a.instanceID > b.instanceID;
    });
}

void LoadedObjectLists::Awake(const Entries& entries, LoadMode mode)
{
    // OnLoaded must not lead to adding to or clearing this list, as that would invalidate the
    // running loop.
    for (const Entry& entry : entries)
    {
        // An earlier OnLoaded may have destroyed this object, so the stored pointer is not used
        // here.
        if (Object* object = InstanceIDToObject(entry.instanceID))
            object->OnLoaded(mode);
    }
}
