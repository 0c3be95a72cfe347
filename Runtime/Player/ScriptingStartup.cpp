/*
 * Brings the script runtime up and connects it to the engine through hooks, then takes it all down
 * again: hooks first, runtime next, leftover native records last. InitializeScripting installs
 * nothing until the runtime has started, so a false answer leaves no hook behind. The local
 * functions are the targets of some of those hooks: they route a script's image method to the
 * camera on the same game object, and a coroutine's wait to a web request.
 */
#include "Player/ScriptingStartup.h"

#include "Audio/AudioCustomFilter.h"
#include "Bindings/InternalCallTable.h"
#include "Bindings/Web/WWWBindings.h"
#include "Core/Files/FileSystem.h"
#include "Core/Files/PathName.h"
#include "Core/Log/Console.h"
#include "Graphics/Cameras/Camera.h"
#include "Graphics/Textures/RenderTexture.h"
#include "Input/TextKeyboard.h"
#include "Objects/GameObject.h"
#include "Player/LevelLoading.h"
#include "Scripting/Coroutine.h"
#include "Scripting/FinalizerRelease.h"
#include "Scripting/MonoBehaviour.h"
#include "Scripting/MonoManager.h"
#include "Scripting/MonoScriptingHooks.h"
#include "Scripting/ScriptingAsyncOperation.h"
#include "Scripting/ScriptingRuntime.h"
#include "Scripting/WebRequestWait.h"
#include "Web/WWW.h"

namespace
{
// Without it the runtime cannot start, and would end the process by itself.
constexpr const char* kClassLibraryFileName = "mscorlib.dll";

// Static because its address is what gets handed out; CleanupScripting also compares that address
// to tell whether these hooks are still the ones installed.
MonoScriptingHooks s_Hooks;

// A script's image method is one of the image filters of the camera beside it.
void RunScriptImageFilter(Behaviour* behaviour, RenderTexture* source, RenderTexture* destination)
{
    // The cast holds because AddScriptImageFilter registers this function with a MonoBehaviour.
    static_cast<MonoBehaviour*>(behaviour)->RenderImageFilter(source, destination);
}

Camera* CameraBeside(MonoBehaviour& behaviour)
{
    GameObject* gameObject = behaviour.GetGameObject();
    return gameObject != nullptr ? ObjectCast<Camera>(gameObject->GetComponentExact(ClassID::Camera)) : nullptr;
}

void AddScriptImageFilter(MonoBehaviour& behaviour, bool transformsToLDR, bool afterOpaque)
{
    // A behaviour without a camera beside it at this moment gets no filter.
    // RemoveScriptImageFilter must pass the same pair of behaviour and function to take the filter
    // out.
    if (Camera* camera = CameraBeside(behaviour))
        camera->AddImageFilter({&behaviour, RunScriptImageFilter, transformsToLDR, afterOpaque});
}

void RemoveScriptImageFilter(MonoBehaviour& behaviour)
{
    if (Camera* camera = CameraBeside(behaviour))
        camera->RemoveImageFilter(&behaviour, RunScriptImageFilter);
}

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
    SetImageFilterHooks({.add = AddScriptImageFilter, .remove = RemoveScriptImageFilter});
    Camera::SetScriptObjectRenderer(RenderScriptObjects);
    return true;
}

void CleanupScripting()
{
    // Cleared only while it is still the player's own, so a loader that someone else installed
    // since stays in place.
    if (GetLevelLoader() == &GetPlayerLevelLoader())
        SetLevelLoader(nullptr);
    if (GetWebRequestWait() == WaitForWebRequest)
        SetWebRequestWait(nullptr);
    RemoveAudioCustomFilterHook();
    SetImageFilterHooks({});
    Camera::SetScriptObjectRenderer(nullptr);
    if (GetScriptingHooks() == &s_Hooks)
        SetScriptingHooks(nullptr);
    CleanupMonoRuntime();
    // What the finalizers handed over, and what managed objects that were never finalized own; none of them can reach
    // it now.
    RunFinalizerReleases();
    Coroutine::ReleaseUnfinalizedCoroutines();
    ReleaseUnfinalizedOperations();
    ReleaseUnfinalizedWebRequests();
    TextKeyboard::DestroyAll();
}
