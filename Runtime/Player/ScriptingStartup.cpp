#include "Player/ScriptingStartup.h"

#include "Audio/AudioCustomFilter.h"
#include "Bindings/InternalCallTable.h"
#include "Core/Files/FileSystem.h"
#include "Core/Files/PathName.h"
#include "Core/Log/Console.h"
#include "Input/TextKeyboard.h"
#include "Player/LevelLoading.h"
#include "Scripting/Coroutine.h"
#include "Scripting/MonoManager.h"
#include "Scripting/MonoScriptingHooks.h"
#include "Scripting/ScriptingRuntime.h"
#include "Scripting/WebRequestWait.h"
#include "Web/WWW.h"

namespace
{
// Without it the runtime cannot start, and would end the process by itself.
constexpr const char* kClassLibraryFileName = "mscorlib.dll";

MonoScriptingHooks s_Hooks;

void WaitForWebRequest(void* request, DelayedCallback continuation, Object* object, void* userData,
                       DelayedCallCleanUp cleanup)
{
    static_cast<WWW*>(request)->CallWhenDone(continuation, object, userData, cleanup);
}
} // namespace

bool InitializeScripting(std::string_view dataFolder)
{
    const std::string managedFolder = AppendPathName(dataFolder, kManagedFolderName);
    if (!IsFileCreated(AppendPathName(managedFolder, kClassLibraryFileName)))
    {
        PrintConsole("The scripts' class library %s is not in %s\n", kClassLibraryFileName, managedFolder.c_str());
        return false;
    }
    if (!InitializeMonoRuntime({managedFolder}, managedFolder))
        return false;
    RegisterAllInternalCalls();
    SetScriptingHooks(&s_Hooks);
    SetLevelLoader(&GetPlayerLevelLoader());
    SetWebRequestWait(WaitForWebRequest);
    InstallAudioCustomFilterHook();
    return true;
}

void CleanupScripting()
{
    if (GetLevelLoader() == &GetPlayerLevelLoader())
        SetLevelLoader(nullptr);
    if (GetWebRequestWait() == WaitForWebRequest)
        SetWebRequestWait(nullptr);
    RemoveAudioCustomFilterHook();
    if (GetScriptingHooks() == &s_Hooks)
        SetScriptingHooks(nullptr);
    CleanupMonoRuntime();
    // What managed objects that were never finalized own; none of them can reach it now.
    Coroutine::ReleaseUnfinalizedCoroutines();
    TextKeyboard::DestroyAll();
}
