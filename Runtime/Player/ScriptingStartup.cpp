#include "Player/ScriptingStartup.h"

#include "Bindings/InternalCallTable.h"
#include "Core/Files/PathName.h"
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
    return true;
}

void CleanupScripting()
{
    if (GetScriptingHooks() == &s_Hooks)
        SetScriptingHooks(nullptr);
    CleanupMonoRuntime();
}
