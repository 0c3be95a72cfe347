// A script asset: the class name, namespace and assembly of a managed class, and the cache of what the class is and
// which of its methods the engine calls. It is a text asset whose text it does not store. Script behaviours name their
// code through one. The scripting manager keeps the set of scripts through which they are found by class or by name.
// Main thread, except the cache's rebuild on the loading thread.
#pragma once

#include "Assets/Resources/TextAsset.h"
#include "Scripting/MonoScriptCache.h"

#include <string>

class MonoScript final : public TextAsset
{
    DECLARE_OBJECT_CLASS(MonoScript, TextAsset)

public:
    explicit MonoScript(MemoryLabel label) : Super(label) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnLoaded(LoadMode mode) override;
    void OnLoadedThreaded() override;
    bool SkipsDependencyScan() const override { return true; }

    // Finds the class in the loaded assemblies and builds the cache afresh.
    void RefreshClass();
    void RebuildCache(MonoClass* klass);
    // Takes the names from the class, as for a script that no asset stands for.
    void InitFromClass(MonoClass* klass);

    // Null before the first refresh.
    MonoScriptCache* GetScriptCache() const { return m_ScriptCache.Get(); }
    MonoClass* GetClass() const;
    ScriptType GetScriptType() const;

    int GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int order) { m_ExecutionOrder = order; }
    const std::string& GetScriptClassName() const override { return m_ClassName; }
    const std::string& GetNameSpace() const { return m_Namespace; }
    const std::string& GetAssemblyName() const { return m_AssemblyName; }
    bool IsEditorScript() const { return m_IsEditorScript; }
    // The class name after the namespace and a dot, when there is a namespace.
    std::string GetScriptFullClassName() const;
    // A hash of the layout of the class's stored fields, as the builder saw it.
    std::uint32_t GetPropertiesHash() const { return m_PropertiesHash; }

    // Lets bundles check the scripts they were built with against these.
    static void InitializeClass();
    static void CleanupClass();

private:
    ~MonoScript() override = default;

    std::int32_t m_ExecutionOrder = 0;
    std::uint32_t m_PropertiesHash = 0;
    ScriptCacheRef m_ScriptCache;
    std::string m_ClassName;
    std::string m_Namespace;
    std::string m_AssemblyName;
    bool m_IsEditorScript = false;
};

// The scripting manager's set of scripts. Lookups skip and forget entries whose script is gone.
void RegisterScript(MonoScript& script);
MonoScript* FindScriptByClassName(std::string_view className);
MonoScript* FindScriptByFullName(std::string_view className, std::string_view nameSpace, std::string_view assemblyName);
MonoScript* FindScriptByClass(MonoClass* klass);

// A new script asset for a class that none stands for, registered and with its cache built.
MonoScript* CreateMonoScriptForClass(MonoClass* klass);
