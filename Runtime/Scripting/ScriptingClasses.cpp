/*
 * Registers the classes of the asset layer first, then the three script classes, with class-wide
 * set-up and clean-up functions where given.
 */
#include "Scripting/ScriptingClasses.h"

#include "Assets/AssetClasses.h"
#include "Scripting/MonoBehaviour.h"
#include "Scripting/MonoManager.h"
#include "Scripting/MonoScript.h"

void RegisterScriptingClasses()
{
    RegisterAssetClasses();
    RegisterObjectClass<MonoManager>();
    RegisterObjectClass<MonoScript>({.initialize = MonoScript::InitializeClass, .cleanUp = MonoScript::CleanupClass});
    RegisterObjectClass<MonoBehaviour>({.initialize = MonoBehaviour::InitializeClass});
}
