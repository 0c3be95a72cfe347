// The global manager of the script runtime's tables: the script assets the player knows, the managed class of every
// engine class and back, the common classes and methods, and the registries of managed types and methods. The tables
// are valid after an assembly load that found the engine's assembly. It has no class number of its own; MonoManager
// is the one that exists. Main thread only.
#pragma once

#include "Objects/InstanceID.h"
#include "Objects/Managers/GlobalGameManager.h"
#include "Scripting/CommonScriptingClasses.h"
#include "Scripting/ScriptingMethodFactory.h"
#include "Scripting/ScriptingMethodRegistry.h"
#include "Scripting/ScriptingTypeRegistry.h"

#include <compare>
#include <set>
#include <utility>
#include <vector>

// A stored reference to a script asset.
struct ScriptAssetReference
{
    InstanceID instanceID = kNoInstanceID;

    auto operator<=>(const ScriptAssetReference&) const = default;

    static const char* GetTypeString() { return "PPtr<MonoScript>"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID);
    }
};

class ScriptingManager : public GlobalGameManager
{
public:
    ScriptingManager(MemoryLabel label, IScriptingTypeProvider& typeProvider);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Maps every engine class to the managed class of its name, or else of its nearest ancestor that has one.
    virtual void RebuildClassIDToScriptingClass();

    // Null for a class without a managed class.
    MonoClass* GetScriptingClassByIndex(ClassID classID) const;
    // Only the exact managed class of an engine class has an answer; ClassID::Undefined otherwise.
    ClassID ScriptingClassToClassID(MonoClass* klass) const;

    CommonScriptingClasses& GetCommonClasses() { return m_CommonClasses; }
    ScriptingMethodRegistry& GetMethodRegistry() { return m_MethodRegistry; }
    ScriptingTypeRegistry& GetTypeRegistry() { return m_TypeRegistry; }
    // The script assets, by instance ID.
    std::set<ScriptAssetReference>& GetScripts() { return m_Scripts; }

protected:
    ~ScriptingManager() override;

    void ClearClassMaps();

    std::set<ScriptAssetReference> m_Scripts;
    CommonScriptingClasses m_CommonClasses;
    std::vector<MonoClass*> m_ClassIDToClass;
    // Sorted by class.
    std::vector<std::pair<MonoClass*, ClassID>> m_ClassToClassID;
    ScriptingMethodFactory m_MethodFactory;
    ScriptingMethodRegistry m_MethodRegistry;
    ScriptingTypeRegistry m_TypeRegistry;
};

// Null until the global managers are loaded.
ScriptingManager* GetScriptingManager();
