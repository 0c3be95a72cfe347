/*
 * Ties a stored class name, namespace and assembly name to a managed class. Loading or creating a
 * script leads to RefreshClass, which asks the Mono manager for the class and has
 * MonoScriptCache::Build make a new cache from the answer. The Find functions share one linear
 * scan of the scripting manager's set, which holds instance IDs, so a script must be registered to
 * be found. Bundles reach the same scan through the lookup that InitializeClass installs.
 */
#include "Scripting/MonoScript.h"

#include "Assets/Bundles/AssetBundleLoading.h"
#include "Objects/ObjectFlags.h"
#include "Objects/Transfer/Transfers.h"
#include "Scripting/MonoManager.h"
#include "Scripting/ThreadAttachment.h"

#include <mono/metadata/assembly.h>

#include <functional>

namespace
{
// The first registered script that `matches`; forgets the entries whose script is gone on the way.
MonoScript* FindScript(const std::function<bool(const MonoScript&)>& matches)
{
    ScriptingManager* manager = GetScriptingManager();
    if (manager == nullptr)
        return nullptr;
    std::set<ScriptAssetReference>& scripts = manager->GetScripts();
    for (auto entry = scripts.begin(); entry != scripts.end();)
    {
        auto* script = ObjectCast<MonoScript>(InstanceIDToObject(entry->instanceID));
        if (script == nullptr)
        {
            // erase hands back the next entry, so the scan goes on from there without using the
            // erased one.
            entry = scripts.erase(entry);
            continue;
        }
        if (matches(*script))
            return script;
        ++entry;
    }
    return nullptr;
}

std::optional<BundleScriptLayout> FindBundleScriptLayout(const AssetBundleScriptInfo& record)
{
    const MonoScript* script = FindScriptByFullName(record.className, record.nameSpace, record.assemblyName);
    if (script == nullptr)
        return std::nullopt;
    return BundleScriptLayout{script->GetPropertiesHash(), script->GetScriptFullClassName()};
}
} // namespace

void MonoScript::InitializeClass()
{
    SetBundleScriptLookup(FindBundleScriptLayout);
}

void MonoScript::CleanupClass()
{
    SetBundleScriptLookup(nullptr);
}

template <class TransferFunction>
void MonoScript::Transfer(TransferFunction& transfer)
{
    // The name, but not the text asset's fields.
    NamedObject::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder", kMetaNotEditable);
    transfer.Transfer(m_PropertiesHash, "m_PropertiesHash", kMetaNotEditable);
    transfer.Transfer(m_ClassName, "m_ClassName", kMetaNotEditable);
    transfer.Transfer(m_Namespace, "m_Namespace", kMetaNotEditable);
    transfer.Transfer(m_AssemblyName, "m_AssemblyName", kMetaNotEditable);
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", kMetaHidden);
    transfer.Align();
}

INSTANTIATE_OBJECT_TRANSFER(MonoScript);

void MonoScript::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    // A load that came through the loading thread gets its refresh in OnLoadedThreaded; only the
    // others look the class up here.
    if (!HasAnyFlag(mode, LoadMode::FromLoadingThread))
        RefreshClass();
}

void MonoScript::OnLoadedThreaded()
{
    // The loading thread looks the class up in the runtime, which it must be attached to for that.
    const ScopedThreadAttach attach(mono_get_root_domain());
    RefreshClass();
}

void MonoScript::RefreshClass()
{
    MonoManager* manager = GetMonoManager();
    // A null class still yields a cache, of type NoClass, so after a refresh the script type is
    // never Unset.
    RebuildCache(manager != nullptr ? manager->FindClassInAssembly(m_Namespace, m_ClassName, m_AssemblyName) : nullptr);
}

void MonoScript::RebuildCache(MonoClass* klass)
{
    // The new cache comes with a count of one, which the reference takes over. The assignment
    // drops this script's hold on the old cache; others that hold it keep it alive, with the old
    // class.
    m_ScriptCache = ScriptCacheRef(MonoScriptCache::Build(klass, this));
}

// The class must not be null. If its assembly cannot be had, m_AssemblyName stays as it was.
void MonoScript::InitFromClass(MonoClass* klass)
{
    m_ClassName = mono_class_get_name(klass);
    m_Namespace = mono_class_get_namespace(klass);
    m_PropertiesHash = 0;
    if (MonoAssembly* assembly = mono_image_get_assembly(mono_class_get_image(klass)))
    {
        // Mono allocates this string, the full form with version and culture, so it is copied and
        // then given back with mono_free.
        if (char* displayName = mono_stringify_assembly_name(mono_assembly_get_name(assembly)))
        {
            m_AssemblyName = displayName;
            mono_free(displayName);
        }
    }
    m_IsEditorScript = false;
}

MonoClass* MonoScript::GetClass() const
{
    return m_ScriptCache ? m_ScriptCache->GetClass() : nullptr;
}

ScriptType MonoScript::GetScriptType() const
{
    return m_ScriptCache ? m_ScriptCache->GetScriptType() : ScriptType::Unset;
}

std::string MonoScript::GetScriptFullClassName() const
{
    return m_Namespace.empty() ? m_ClassName : m_Namespace + "." + m_ClassName;
}

void RegisterScript(MonoScript& script)
{
    if (ScriptingManager* manager = GetScriptingManager())
        manager->GetScripts().insert({script.GetInstanceID()});
}

// Classes of the same name in different namespaces all match; the one whose entry comes first in
// the set is returned.
MonoScript* FindScriptByClassName(std::string_view className)
{
    return FindScript([&](const MonoScript& script) { return script.GetScriptClassName() == className; });
}

MonoScript* FindScriptByFullName(std::string_view className, std::string_view nameSpace, std::string_view assemblyName)
{
    return FindScript([&](const MonoScript& script) {
        return script.GetScriptClassName() == className && script.GetNameSpace() == nameSpace &&
               script.GetAssemblyName() == assemblyName;
    });
}

MonoScript* FindScriptByClass(MonoClass* klass)
{
    // A script whose class did not resolve is the script of no class, so a null class finds none.
    return FindScript([&](const MonoScript& script) { return klass != nullptr && script.GetClass() == klass; });
}

MonoScript* CreateMonoScriptForClass(MonoClass* klass)
{
    auto* script = CreateObject<MonoScript>();
    if (script == nullptr)
        return nullptr;
    script->ResetDefaults();
    script->InitFromClass(klass);
    RegisterScript(*script);
    // The names must be set by now: OnLoaded finds the class again by them and not by `klass`.
    script->OnLoaded(LoadMode::CreatedFromCode);
    return script;
}
