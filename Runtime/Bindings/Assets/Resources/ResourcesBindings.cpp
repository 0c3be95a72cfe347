// The internal calls of VeltoEngine.Resources.
#include "Assets/Resources/ResourceManager.h"
#include "Bindings/InternalCallTable.h"
#include "Scripting/ScriptingObjectServices.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingTypeRegistry.h"
#include "Scripting/ScriptingWrapper.h"

namespace
{
// Looks up objects for script by their managed class. Load turns the type object into a MonoClass
// first, since its filter needs one, then has the ResourceManager search the path and returns the
// wrapper of what the filter picked. FindObjectsOfTypeAll leaves its whole search to a shared
// helper.
MonoObject* Resources_Load(MonoString* path, MonoObject* type)
{
    MonoClass* klass = type != nullptr ? ScriptingTypeRegistry::ClassFromTypeObject(type) : nullptr;
    if (klass == nullptr)
        RaiseNullExceptionMessage("(null)");
    const ResourceManager* resources = GetResourceManager();
    // With no manager script gets null, yet a missing type raises even then, because it is checked
    // first.
    if (resources == nullptr)
        return nullptr;
    return ObjectToScriptingWrapper(resources->Load(ScriptingStringToStdString(path), [klass](Object& asset) {
        return SelectObjectOfScriptingClass(asset, klass);
    }));
}

MonoArray* Resources_FindObjectsOfTypeAll(MonoObject* type)
{
    return FindAllObjectsOfType(type, ObjectSearch::Everything);
}

const InternalCallTable kResourcesCalls("VeltoEngine.Resources",
                                        {
                                            INTERNAL_CALL("Load", Resources_Load),
                                            INTERNAL_CALL("FindObjectsOfTypeAll", Resources_FindObjectsOfTypeAll),
                                        });
} // namespace
