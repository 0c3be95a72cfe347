/*
 * Turns script class names into MonoScript documents, one for each class, kept in m_Scripts under
 * the class's full name. A request resolves the name through the MonoManager's assemblies, checks
 * what the class derives from, and only then builds a script, fills in its names and adds the hash
 * of its field layout. The assemblies must be loaded before the first request, since every lookup
 * goes through the manager. Picking a behaviour for a reference uses the same name lookup but
 * neither reads nor makes documents.
 */
#include "Tools/Builder/ScriptLibrary.h"

#include "Assets/Resources/BuiltinResourceTable.h"
#include "Objects/GameObject.h"
#include "Objects/Transfer/SerializedState.h"
#include "Objects/Transfer/TypeTree.h"
#include "Scripting/MonoBehaviour.h"
#include "Scripting/MonoManager.h"
#include "Scripting/ScriptingRuntime.h"
#include "Tools/Builder/BuildRules.h"
#include "Tools/Builder/FieldFiller.h"

#include <mono/metadata/metadata.h>
#include <mono/metadata/tokentype.h>

namespace
{
// A name without a namespace finds the one class of that name in any namespace of the assemblies.
MonoClass* FindScriptClass(std::string_view fullName)
{
    MonoManager* manager = GetMonoManager();
    if (manager == nullptr)
        return nullptr;
    // The last dot splits namespace from class: "Game.Conductor" is looked up as "Conductor" in
    // "Game".
    const std::size_t dot = fullName.rfind('.');
    if (dot != std::string_view::npos)
        return manager->FindClassInAllImages(fullName.substr(0, dot), fullName.substr(dot + 1));
    MonoClass* found = nullptr;
    for (MonoImage* image : manager->GetAssemblyImages())
    {
        // An image that is null counts as having no rows and is passed over.
        const int count = image != nullptr ? mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF) : 0;
        // Metadata rows count from 1, and a type's token is the table's tag combined with its row.
        for (int row = 1; row <= count; ++row)
        {
            MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | row);
            if (klass == nullptr || fullName != mono_class_get_name(klass))
                continue;
            // A second class of the same name makes the bare name ambiguous, which gives null just
            // as an unknown name does. The content must then write the namespace.
            if (found != nullptr)
                return nullptr;
            found = klass;
        }
    }
    return found;
}

bool RunsClass(const MonoBehaviour& behaviour, MonoClass* klass)
{
    // A behaviour may have no class, and then it runs none. The last argument keeps interfaces out
    // of the test.
    MonoClass* scriptClass = behaviour.GetClass();
    return scriptClass != nullptr && (scriptClass == klass || mono_class_is_subclass_of(scriptClass, klass, false));
}

// The engine's own scripts lie with its built-in resources, where its table of them looks for them by class name.
std::string GetScriptFolder(MonoManager& manager, MonoClass* klass)
{
    // Both tests must hold, so a class from another assembly that shares a name with a built-in
    // script still goes to the ordinary folder.
    const bool isEngineClass =
        mono_class_get_image(klass) == manager.GetEngineImage() &&
        GetBuiltinResourceTable().FindBuiltinResourceEntry(mono_class_get_name(klass), ClassID::MonoScript) != nullptr;
    return std::string(isEngineClass ? kBuiltinFolder : "") + std::string(ScriptLibrary::kScriptsFolder);
}

// The hash of the stored layout of the class's fields, made on a behaviour that is thrown away.
std::uint32_t HashScriptLayout(MonoScript& script)
{
    // A MonoBehaviour serves as the sample for script object classes too. It must have its script
    // before the tree is built, because the script decides which class's fields it has.
    auto* sample = static_cast<MonoBehaviour*>(CreateObjectFromClassID(ClassID::MonoBehaviour));
    sample->SetScript(&script);
    TypeTree tree;
    BuildTypeTree(*sample, tree, kNoTransferFlags);
    DestroySingleObject(sample);
    return HashTypeTreeLayout(tree);
}
} // namespace

void ScriptLibrary::LoadAssemblies(Object& monoManager)
{
    // Without a running runtime nothing is loaded and nothing fails here; the failure comes when a
    // class is required.
    if (IsMonoRuntimeRunning())
        monoManager.OnLoaded(LoadMode::Default);
}

Document& ScriptLibrary::Require(const SourceNode& className, Use use)
{
    return Require(className.GetText(), className, use);
}

Document& ScriptLibrary::Require(const std::string& fullName, const SourceNode& className, std::optional<Use> use)
{
    MonoManager* manager = GetMonoManager();
    // An unknown name is not reported at once: null makes both flags below false, so one of the
    // three checks fails with a message that fits the use.
    MonoClass* klass = FindScriptClass(fullName);
    MonoClass* behaviour =
        manager != nullptr ? manager->GetCommonClasses().GetClass(CommonSlot::MonoBehaviour) : nullptr;
    MonoClass* scriptable =
        manager != nullptr ? manager->GetCommonClasses().GetClass(CommonSlot::ScriptableObject) : nullptr;
    const bool isBehaviour =
        klass != nullptr && behaviour != nullptr && mono_class_is_subclass_of(klass, behaviour, false);
    const bool isAsset = klass != nullptr && !isBehaviour && scriptable != nullptr &&
                         mono_class_is_subclass_of(klass, scriptable, false);
    // With no `use` given, the first two checks pass and the third accepts either kind. Beyond
    // them, the manager and the class are known not to be null.
    if (use == Use::Component && !isBehaviour)
        className.Fail('"' + fullName + "\" is neither a component class nor a script class");
    if (use == Use::Asset && !isAsset)
        className.Fail('"' + fullName + "\" is neither an asset class nor a script object class");
    if (!isBehaviour && !isAsset)
        className.Fail('"' + fullName + "\" is no script class");
    // A class named with or without its namespace has one script.
    const std::string nameSpace = mono_class_get_namespace(klass);
    // The key comes from the class found, not from the name asked for: "Conductor" and
    // "Game.Conductor" both give "Game.Conductor".
    const std::string key = (nameSpace.empty() ? "" : nameSpace + '.') + mono_class_get_name(klass);
    if (const auto found = m_Scripts.find(key); found != m_Scripts.end())
        return *found->second;
    const int assembly = manager->GetAssemblyIndexOfImage(mono_class_get_image(klass));
    if (assembly < 0)
        className.Fail("the class \"" + fullName + "\" is in no assembly of the MonoManager");

    // The document stays local until the script is complete, so a failure on the way leaves no
    // half-made entry in the map.
    auto document = std::make_unique<Document>(GetScriptFolder(*manager, klass) + key);
    auto& script = static_cast<MonoScript&>(document->Create(ClassID::MonoScript));
    script.SetName(mono_class_get_name(klass));
    YAML::Node fields;
    fields["m_ClassName"] = mono_class_get_name(klass);
    fields["m_Namespace"] = mono_class_get_namespace(klass);
    fields["m_AssemblyName"] = manager->GetAssemblyNames()[assembly];
    FillGeneratedFields(script, fields);
    // The class is refreshed after the names are filled in and before the script's type is
    // compared with the kind found above.
    script.RefreshClass();
    if (script.GetScriptType() != (isBehaviour ? ScriptType::Behaviour : ScriptType::ScriptableObject))
        className.Fail("the script class \"" + fullName + "\" cannot be made");

    // The hash is filled in on its own, because the sample behaviour needs a script that already
    // has its class.
    YAML::Node hash;
    hash["m_PropertiesHash"] = HashScriptLayout(script);
    FillGeneratedFields(script, hash);
    // The map holds pointers, so references handed out earlier stay valid as more scripts are
    // added.
    return *m_Scripts.emplace(key, std::move(document)).first->second;
}

std::vector<Document*> ScriptLibrary::GetDocuments() const
{
    // The order is that of the full names, whatever order they were required in. The library keeps
    // ownership.
    std::vector<Document*> documents;
    for (const auto& [name, document] : m_Scripts)
        documents.push_back(document.get());
    return documents;
}

Object* ScriptLibrary::SelectScriptBehaviour(Object& target, std::string_view className)
{
    MonoClass* klass = FindScriptClass(className);
    if (klass == nullptr)
        return nullptr;
    // A behaviour given directly is judged alone; its neighbours on the same game object are not
    // searched.
    if (auto* behaviour = ObjectCast<MonoBehaviour>(&target))
        return RunsClass(*behaviour, klass) ? behaviour : nullptr;
    // For a target that is no game object the loop never runs. Otherwise the first matching
    // component wins.
    auto* gameObject = ObjectCast<GameObject>(&target);
    for (std::size_t index = 0; gameObject != nullptr && index < gameObject->GetComponentCount(); ++index)
    {
        auto* behaviour = ObjectCast<MonoBehaviour>(gameObject->GetComponentPtrAtIndex(index));
        if (behaviour != nullptr && RunsClass(*behaviour, klass))
            return behaviour;
    }
    return nullptr;
}
