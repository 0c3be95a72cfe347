// Finds the managed methods of a class by name and keeps the answers, misses included, until the next assembly
// load. Owned by the scripting manager. Any attached thread: the loading thread builds script assets' method tables
// while the main thread looks methods up. The records stay where they are until the next assembly load.
#pragma once

#include "Core/Threads/Mutex.h"
#include "Scripting/ScriptingMethod.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

class ScriptingMethodFactory;

class ScriptingMethodRegistry
{
public:
    explicit ScriptingMethodRegistry(ScriptingMethodFactory& factory) : m_Factory(factory) {}

    // The first method of that name that passes the flags, in the runtime's order, searching the base classes
    // unless kDoNotSearchBaseClasses. Each answer is kept for the class, name and flags it was asked with.
    ScriptingMethod* GetMethod(MonoClass* klass, std::string_view name, int flags = kAnyMethod);
    ScriptingMethod* GetMethodFromRuntimeMethod(MonoMethod* method);
    // The class's methods that pass the flags, then those of its bases unless kDoNotSearchBaseClasses.
    void AllMethodsInClass(MonoClass* klass, std::vector<ScriptingMethod*>& out, int flags = kAnyMethod);

    // Forgets every record. Main thread, with no other thread using the records.
    void InvalidateCache();

private:
    using Key = std::tuple<MonoClass*, std::string, int>;
    using KeyView = std::tuple<MonoClass*, std::string_view, int>;

    // Without copying the name of a lookup.
    struct KeyOrder
    {
        using is_transparent = void;

        static KeyView View(const Key& key) { return {std::get<0>(key), std::get<1>(key), std::get<2>(key)}; }
        static KeyView View(const KeyView& key) { return key; }

        bool operator()(const auto& left, const auto& right) const { return View(left) < View(right); }
    };

    ScriptingMethodFactory& m_Factory;
    Mutex m_Lock;
    std::map<Key, ScriptingMethod*, KeyOrder> m_Answers;
    std::map<MonoMethod*, std::unique_ptr<ScriptingMethod>> m_Methods;
};
