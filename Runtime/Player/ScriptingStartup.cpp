#include "Player/ScriptingStartup.h"

#include "Bindings/InternalCallTable.h"
#include "Core/Files/PathName.h"
#include "Player/LevelLoading.h"
#include "Scripting/MonoManager.h"
#include "Scripting/MonoScriptingHooks.h"
#include "Scripting/ScriptingRuntime.h"

namespace
{
MonoScriptingHooks s_Hooks;
} // namespace

bool InitializeScripting(std::string_view dataFolder)
{
    const std::string managedFolder = AppendPathName(dataFolder, kManagedFolderName);
    if (!InitializeMonoRuntime({managedFolder}, managedFolder))
        return false;
    RegisterAllInternalCalls();
    SetScriptingHooks(&s_Hooks);
    SetLevelLoader(&GetPlayerLevelLoader());
    return true;
}

void CleanupScripting()
{
    if (GetLevelLoader() == &GetPlayerLevelLoader())
        SetLevelLoader(nullptr);
    if (GetScriptingHooks() == &s_Hooks)
        SetScriptingHooks(nullptr);
    CleanupMonoRuntime();
}
