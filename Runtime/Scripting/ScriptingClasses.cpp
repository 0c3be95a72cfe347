#include "Scripting/ScriptingClasses.h"

#include "Assets/AssetClasses.h"
#include "Scripting/MonoManager.h"

void RegisterScriptingClasses()
{
    RegisterAssetClasses();
    RegisterObjectClass<MonoManager>();
}
