// The assets that scripts load by path, and what each of them needs loaded with it. The content builder writes it into
// the main data. Listing an asset here does not keep it in memory. Main thread only.
#pragma once

#include "Core/Containers/IteratorRange.h"
#include "Objects/Managers/GlobalGameManager.h"
#include "Objects/PPtr.h"

#include <functional>
#include <map>
#include <vector>

class ResourceManager final : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(ResourceManager, GlobalGameManager)

public:
    // By lower-case path.
    using Container = std::multimap<std::string, PPtr<Object>>;

    // Answers what the caller wants of an asset, such as one of a prefab's components, or null.
    using Selector = std::function<Object*(Object& asset)>;

    using GlobalGameManager::GlobalGameManager;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool SkipsDependencyScan() const override { return true; }

    // Loads the assets of the path, in any case, with their dependencies until one of them is selected.
    Object* Load(std::string_view path, const Selector& select) const;

    IteratorRange<Container::const_iterator> FindEntriesByPath(const std::string& lowerCasePath) const;
    void LoadDependencyClosure(InstanceID asset) const;

    // One of the engine's own assets. An unknown name gives null; an asset that fails to load is logged as well.
    static Object* GetBuiltinResource(ClassID classID, std::string_view name);

private:
    struct Dependency
    {
        PPtr<Object> m_Object;
        std::vector<PPtr<Object>> m_Dependencies;

        static constexpr const char* GetTypeString() { return "ResourceManager_Dependency"; }

        template <class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(m_Object, "m_Object");
            transfer.Transfer(m_Dependencies, "m_Dependencies");
        }
    };

    Container m_Container;
    // By ascending instance ID.
    std::vector<Dependency> m_DependentAssets;
};

// Null until the global managers are loaded.
ResourceManager* GetResourceManager();
