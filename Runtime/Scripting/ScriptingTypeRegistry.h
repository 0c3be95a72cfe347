// Finds managed classes by namespace and name and keeps the answers, misses included, until the next assembly load.
// Owned by the scripting manager. Main thread only.
#pragma once

#include "Scripting/ScriptingTypes.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

// Where the registry looks a class up: the core library, then every loaded assembly in order.
class IScriptingTypeProvider
{
public:
    virtual ~IScriptingTypeProvider() = default;
    virtual MonoClass* FindClassInAllImages(std::string_view nameSpace, std::string_view name) = 0;
};

class ScriptingTypeRegistry
{
public:
    explicit ScriptingTypeRegistry(IScriptingTypeProvider& provider) : m_Provider(provider) {}

    MonoClass* GetType(std::string_view nameSpace, std::string_view name);
    // The class of a managed System.Type; null for null.
    static MonoClass* ClassFromTypeObject(MonoObject* type);

    void InvalidateCache() { m_Types.clear(); }

private:
    using Key = std::pair<std::string, std::string>;
    using KeyView = std::pair<std::string_view, std::string_view>;

    // Namespace first, then name, and without copying the texts of a lookup.
    struct KeyOrder
    {
        using is_transparent = void;

        static KeyView View(const Key& key) { return {key.first, key.second}; }
        static KeyView View(const KeyView& key) { return key; }

        bool operator()(const auto& left, const auto& right) const { return View(left) < View(right); }
    };

    IScriptingTypeProvider& m_Provider;
    std::map<Key, MonoClass*, KeyOrder> m_Types;
};
