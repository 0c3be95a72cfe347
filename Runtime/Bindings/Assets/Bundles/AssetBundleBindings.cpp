// The internal calls of VeltoEngine.AssetBundle.
#include "Assets/Bundles/AssetBundle.h"
#include "Assets/Bundles/AssetBundleCreateRequest.h"
#include "Assets/Bundles/AssetBundleLoading.h"
#include "Bindings/InternalCallTable.h"
#include "Scripting/MonoManager.h"
#include "Scripting/ScriptingAsyncOperation.h"
#include "Scripting/ScriptingObjectServices.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingTypeRegistry.h"
#include "Scripting/ScriptingWrapper.h"

#include <span>

namespace
{
AssetBundle::Selector SelectorOrRaise(MonoObject* type)
{
    MonoClass* klass = type != nullptr ? ScriptingTypeRegistry::ClassFromTypeObject(type) : nullptr;
    if (klass == nullptr)
        RaiseNullExceptionMessage("(null)");
    return [klass](Object& asset) {
        Object* selected = SelectObjectOfScriptingClass(asset, klass);
        return selected != nullptr ? std::vector<Object*>{selected} : std::vector<Object*>{};
    };
}

MonoObject* AssetBundle_CreateFromMemory(MonoArray* binary)
{
    if (binary == nullptr)
        return nullptr;
    const std::span<const std::uint8_t> bytes(mono_array_addr(binary, std::uint8_t, 0), mono_array_length(binary));
    MonoManager* manager = GetMonoManager();
    MonoClass* klass =
        manager != nullptr ? manager->GetCommonClasses().GetClass(CommonSlot::AssetBundleCreateRequest) : nullptr;
    return CreateManagedOperation(klass, AssetBundleCreateRequest::Create(bytes));
}

MonoObject* AssetBundle_get_mainAsset(MonoObject* self)
{
    return ObjectToScriptingWrapper(GetNativeObjectOrRaise<AssetBundle>(self).GetMainAsset());
}

MonoObject* AssetBundle_Load(MonoObject* self, MonoString* name, MonoObject* type)
{
    const AssetBundle& bundle = GetNativeObjectOrRaise<AssetBundle>(self);
    return ObjectToScriptingWrapper(bundle.LoadNamed(ScriptingStringToStdString(name), SelectorOrRaise(type)));
}

MonoArray* AssetBundle_LoadAll(MonoObject* self, MonoObject* type)
{
    const AssetBundle& bundle = GetNativeObjectOrRaise<AssetBundle>(self);
    const std::vector<Object*> found = bundle.LoadAllOfType(SelectorOrRaise(type));
    return CreateWrapperArray(GetMonoManager()->GetScriptingClassByIndex(ClassID::Object), found);
}

void AssetBundle_Unload(MonoObject* self, bool unloadAllLoadedObjects)
{
    UnloadAssetBundleFiles(GetNativeObjectOrRaise<AssetBundle>(self), unloadAllLoadedObjects);
}

const InternalCallTable kAssetBundleCalls("VeltoEngine.AssetBundle",
                                          {
                                              INTERNAL_CALL("CreateFromMemory", AssetBundle_CreateFromMemory),
                                              INTERNAL_CALL("get_mainAsset", AssetBundle_get_mainAsset),
                                              INTERNAL_CALL("Load", AssetBundle_Load),
                                              INTERNAL_CALL("LoadAll", AssetBundle_LoadAll),
                                              INTERNAL_CALL("Unload", AssetBundle_Unload),
                                          });
} // namespace
