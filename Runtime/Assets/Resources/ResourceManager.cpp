/*
 * Finds assets by lower-cased path and loads each with everything its dependency records lead to,
 * until the caller's selector accepts one. The engine's own assets take another way, through the
 * built-in resource table, and need no manager object.
 */
#include "Assets/Resources/ResourceManager.h"

#include "Assets/Resources/BuiltinResourceTable.h"
#include "Core/Log/Log.h"
#include "Core/Text/Strings.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Transfer/Transfers.h"

#include <algorithm>
#include <set>

ResourceManager* GetResourceManager()
{
    return GetManagerSlot<ResourceManager>(ManagerSlot::ResourceManager);
}

template <class TransferFunction>
void ResourceManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_DependentAssets, "m_DependentAssets");
    // The binary search in LoadDependencyClosure relies on this order, whatever order the records
    // were stored in.
    if constexpr (TransferFunction::IsReading())
        std::ranges::sort(m_DependentAssets, {}, &Dependency::m_Object);
}

INSTANTIATE_OBJECT_TRANSFER(ResourceManager);

IteratorRange<ResourceManager::Container::const_iterator> ResourceManager::FindEntriesByPath(
    const std::string& lowerCasePath) const
{
    const auto [first, last] = m_Container.equal_range(lowerCasePath);
    return {first, last};
}

Object* ResourceManager::Load(std::string_view path, const Selector& select) const
{
    for (const auto& [key, reference] : FindEntriesByPath(ToLower(path)))
    {
        reference.Get();
        LoadDependencyClosure(reference.GetInstanceID());
        // Looked up again, because loading the dependencies ran their code.
        Object* asset = reference.GetIfLoaded();
        if (Object* selected = asset != nullptr ? select(*asset) : nullptr)
            return selected;
    }
    return nullptr;
}

// Walks depth first with a stack of its own, so a long chain does not deepen the call stack. The
// asset itself is not loaded here; Load does that beforehand.
void ResourceManager::LoadDependencyClosure(InstanceID asset) const
{
    std::set<PPtr<Object>> visited;
    std::vector<PPtr<Object>> pending = {PPtr<Object>(asset)};
    while (!pending.empty())
    {
        const PPtr<Object> next = pending.back();
        pending.pop_back();
        if (next.GetInstanceID() != asset)
            next.Get();

        const auto record = std::ranges::lower_bound(m_DependentAssets, next, {}, &Dependency::m_Object);
        // An object's record is expanded once, so a cycle such as A to B to A ends. Pushing in
        // reverse makes the first dependency the next one popped: for B, C the stack gets C, B,
        // and B loads first.
        if (record != m_DependentAssets.end() && record->m_Object == next && visited.insert(next).second)
            pending.insert(pending.end(), record->m_Dependencies.rbegin(), record->m_Dependencies.rend());
    }
}

Object* ResourceManager::GetBuiltinResource(ClassID classID, std::string_view name)
{
    const BuiltinResourceEntry* entry = GetBuiltinResourceTable().FindBuiltinResourceEntry(name, classID);
    if (entry == nullptr)
        return nullptr;
    Object* resource = InstanceIDToObject(entry->instanceID);
    // An object of an unrelated class counts as a failed load too.
    if (resource != nullptr && resource->IsDerivedFrom(classID))
        return resource;
    LogError("The resource " + std::string(name) + " could not be loaded from the resource file!");
    return nullptr;
}
