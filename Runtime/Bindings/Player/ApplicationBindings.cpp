// The internal calls of VeltoEngine.Application.
#include "Assets/Files/SerializedFileMetadata.h"
#include "Assets/Loading/LevelLoader.h"
#include "Assets/Loading/PreloadManager.h"
#include "Bindings/InternalCallTable.h"
#include "Core/Files/ApplicationPaths.h"
#include "Core/Log/Console.h"
#include "Core/Log/Log.h"
#include "Core/Text/NumberText.h"
#include "Input/InputManager.h"
#include "Objects/Application/ApplicationRequests.h"
#include "Objects/Lifetime/LevelSurvivors.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Settings/BuildSettings.h"
#include "Objects/Settings/PlayerSettings.h"
#include "Platform/DeviceState.h"
#include "Scripting/MonoManager.h"
#include "Scripting/ScriptingAsyncOperation.h"
#include "Scripting/ScriptingInvocation.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"
#include "Scripting/ThreadAttachment.h"
#include "Scripting/UserAuthorizationManager.h"

#include <csignal>
#include <cstdlib>
#include <optional>

namespace
{
// The platform value of the handheld player that the engine reports itself as.
constexpr int kHandheldPlatform = 8;

// Scripts pass the mode as a bare int, so these numbers must stay equal to the ones that managed
// code uses.
enum class SuicideMode
{
    DereferenceNull = 0,
    FatalError = 1,
    Abort = 2,
};

// Wraps a native operation in the managed object that scripts wait on, and gives up its own
// reference to it by the move. With no scripting manager the class is null, and
// CreateManagedOperation is called with that.
MonoObject* NewManagedOperation(OperationRef<> operation)
{
    MonoManager* manager = GetMonoManager();
    MonoClass* klass = manager != nullptr ? manager->GetCommonClasses().GetClass(CommonSlot::AsyncOperation) : nullptr;
    return CreateManagedOperation(klass, std::move(operation));
}

// Without build settings the count is 0, which makes IsLevelIndex refuse every index.
int LevelCount()
{
    const BuildSettings* settings = GetBuildSettings();
    return settings != nullptr ? settings->GetLevelCount() : 0;
}

// With 3 levels, indexes 0 to 2 pass, while -1 and 3 do not.
bool IsLevelIndex(int index)
{
    return index >= 0 && index < LevelCount();
}

// For calls that have no useful answer without a loader. The raise does not come back, so callers
// can use the reference directly.
LevelLoader& LevelLoaderOrRaise()
{
    LevelLoader* loader = GetLevelLoader();
    if (loader == nullptr)
        RaiseVeltoException("No player loads levels");
    return *loader;
}

// Hands every log message to the managed callback, while there is a scripting manager to call. A threaded
// callback hears other threads too, each of which waits while the managed heap must hold still, whether or not the
// runtime knows it: a thread that the runtime does not know is attached for the call. One that it knows stays as it
// is, since detaching it would end it for the runtime.
void ForwardLogToScripts(std::string_view message, std::string_view stackTrace, LogType type)
{
    MonoManager* manager = GetMonoManager();
    ScriptingMethod* method =
        manager != nullptr ? manager->GetCommonClasses().GetMethod(CommonSlot::CallLogCallback) : nullptr;
    // With no manager or no such method the message does not reach scripts, and no thread is
    // attached for it.
    if (method == nullptr)
        return;
    // Declared before the attachment and so destroyed after it: a thread attached for this message
    // is detached while this scope still holds.
    const ScopedScriptingThreadCall call;
    std::optional<ScopedThreadAttach> attach;
    // Mono gives a null domain on a thread it does not know, which is the sign that the thread
    // must be attached. A known thread leaves the optional empty, so nothing is detached at the
    // end.
    if (mono_domain_get() == nullptr)
        attach.emplace(mono_get_root_domain());
    // If attaching still left the thread without a domain, managed code cannot run on it and the
    // message is dropped.
    if (mono_domain_get() == nullptr)
        return;
    ScriptingInvocation invocation(method);
    // The arguments are positional: message, stack trace, then the type as an int, in the order
    // the managed callback takes them.
    invocation.arguments.AddString(message);
    invocation.arguments.AddString(stackTrace);
    invocation.arguments.AddInt(static_cast<int>(type));
    invocation.Invoke();
}

// The player reads the input manager's quit request after each frame, and again when it asks scripts on quitting.
void Application_Quit()
{
    if (InputManager* input = GetInputManager())
        input->RequestQuit();
}

// Takes back a request made by Application_Quit. Both do nothing when there is no input manager.
void Application_CancelQuit()
{
    if (InputManager* input = GetInputManager())
        input->CancelQuit();
}

// Raises instead of returning a number when there is no loader, so no index is mistaken for a
// loaded level.
int Application_get_loadedLevel()
{
    return LevelLoaderOrRaise().GetLoadedLevel();
}

MonoString* Application_get_loadedLevelName()
{
    return ScriptingStringNew(LevelLoaderOrRaise().GetLoadedLevelName());
}

// A name takes precedence over the index. With the name "Arena" and index 2 the loader is given
// "Arena" and kNoLevel; with a null name and index 2 it is given empty text and 2.
MonoObject* Application_LoadLevelAsync(MonoString* name, int index, bool additive, bool mustFinish)
{
    const std::string levelName = name != nullptr ? ScriptingStringToStdString(name) : std::string();
    const LevelLoadMode mode = additive ? LevelLoadMode::Add : LevelLoadMode::Replace;
    OperationRef<PreloadManagerOperation> operation = LevelLoaderOrRaise().LoadLevelAsync(
        levelName, name != nullptr ? BuildSettings::kNoLevel : index, mode, mustFinish);
    // The reference moves from the specific operation type to the general one that
    // NewManagedOperation accepts; release leaves the first holder empty, so it does not let go of
    // the operation as well.
    return NewManagedOperation(OperationRef<>(operation.release()));
}

// Asks the preload manager and not the level loader, so unlike the loadedLevel getters it does not
// raise when there is no loader.
bool Application_get_isLoadingLevel()
{
    return GetPreloadManager().IsBusy();
}

int Application_get_levelCount()
{
    return LevelCount();
}

// Every name reads as fully streamed; the name is not looked at.
float Application_GetStreamProgressForLevelByName(MonoString* /*name*/)
{
    return 1.0f;
}

// Levels are either there or not, with nothing in between: with 3 levels, index 2 gives 1 and
// index 3 gives 0.
float Application_GetStreamProgressForLevel(int index)
{
    return IsLevelIndex(index) ? 1.0f : 0.0f;
}

int Application_get_streamedBytes()
{
    return 0;
}

// A level of the build, or one that a bundle in memory holds.
bool Application_CanStreamedLevelBeLoadedByName(MonoString* name)
{
    const std::string levelName = ScriptingStringToStdString(name);
    const BuildSettings* settings = GetBuildSettings();
    // The build's own levels are tried first, and a match there needs no loader at all.
    if (settings != nullptr && settings->GetLevelIndex(levelName) != BuildSettings::kNoLevel)
        return true;
    // Uses the plain getter and not LevelLoaderOrRaise, since a missing loader is an ordinary "no"
    // to this question.
    const LevelLoader* loader = GetLevelLoader();
    return loader != nullptr && loader->IsStreamedLevelAvailable(levelName);
}

// Only levels of the build have an index here; one that only a bundle holds has to be asked for by
// name.
bool Application_CanStreamedLevelBeLoaded(int index)
{
    return IsLevelIndex(index);
}

bool Application_get_isPlaying()
{
    return IsPlayingFlagSet();
}

// Fixed, as are the web player, web security and platform answers: they describe the kind of
// player this is, not its state.
bool Application_get_isEditor()
{
    return false;
}

bool Application_get_isWebPlayer()
{
    return false;
}

int Application_get_platform()
{
    return kHandheldPlatform;
}

// Hands the file name and factor to the application requests; nothing is drawn or written in this
// function itself.
void Application_CaptureScreenshot(MonoString* fileName, int sizeFactor)
{
    GetApplicationRequests().RequestScreenshot(ScriptingStringToStdString(fileName), sizeFactor);
}

// Reads the player settings, and answers false while there are none.
bool Application_get_runInBackground()
{
    const PlayerSettings* settings = GetPlayerSettings();
    return settings != nullptr && settings->GetOptions().runInBackground;
}

// Goes to the application requests, while the getter reads the player settings. A script sees its
// change only once the settings hold it.
void Application_set_runInBackground(bool run)
{
    GetApplicationRequests().SetRunInBackground(run);
}

// Scripts hold a managed wrapper, but level survival is tracked on the native object, so the
// wrapper is resolved first.
void Application_DontDestroyOnLoad(MonoObject* object)
{
    DontDestroyOnLoad(ResolveWrapperToObject(object));
}

MonoString* Application_get_dataPath()
{
    return ScriptingStringNew(GetAppDataPath());
}

MonoString* Application_get_streamingAssetsPath()
{
    return ScriptingStringNew(GetStreamingAssetsPath());
}

MonoString* Application_get_persistentDataPath()
{
    return ScriptingStringNew(GetPersistentDataPath());
}

MonoString* Application_get_temporaryCachePath()
{
    return ScriptingStringNew(GetTemporaryCachePath());
}

// Without player settings the script gets empty text instead of an exception; absoluteURL below
// does the same.
MonoString* Application_get_srcValue()
{
    const PlayerSettings* settings = GetPlayerSettings();
    return ScriptingStringNew(settings != nullptr ? settings->GetOptions().srcValue : std::string());
}

MonoString* Application_get_absoluteURL()
{
    const PlayerSettings* settings = GetPlayerSettings();
    return ScriptingStringNew(settings != nullptr ? settings->GetOptions().absoluteURL : std::string());
}

// The script text is only logged, with a prefix; nothing here runs it.
void Application_Internal_ExternalCall(MonoString* script)
{
    LogInfo("External Call: " + ScriptingStringToStdString(script));
}

MonoString* Application_get_veltoVersion()
{
    return ScriptingStringNew(kEngineVersion);
}

// The version recorded in the build settings, as a number, and 0 when none are loaded. The
// engine's own version comes from get_veltoVersion.
int Application_GetBuildVeltoVersion()
{
    const BuildSettings* settings = GetBuildSettings();
    return settings != nullptr ? static_cast<int>(settings->GetNumericVersion()) : 0;
}

int Application_GetNumericVeltoVersion(MonoString* version)
{
    return static_cast<int>(GetNumericVersion(ScriptingStringToStdString(version)));
}

bool Application_get_webSecurityEnabled()
{
    return false;
}

MonoString* Application_get_webSecurityHostUrl()
{
    return ScriptingStringNew("");
}

// Like the screenshot call, this only passes a request on to the application requests.
void Application_OpenURL(MonoString* url)
{
    GetApplicationRequests().RequestOpenURL(ScriptingStringToStdString(url));
}

// Ends the process on purpose, in the way the script picks. A mode outside the enum, such as 3,
// matches no case and the call simply returns.
void Application_CommitSuicide(int mode)
{
    switch (static_cast<SuicideMode>(mode))
    {
    case SuicideMode::Abort:
        // Does not return, so no break is needed before the next case.
        std::abort();
    case SuicideMode::FatalError:
        LogFatal("Intentionally caused fatal error");
        return;
    case SuicideMode::DereferenceNull:
        // Printed before the signal, because the process normally does not live to print it
        // afterwards.
        PrintConsole("Committing suicide -- Intentionally Dereferencing NULL pointer\n");
        // A real null dereference is undefined behaviour that a compiler may remove, whereas
        // raising the signal takes effect reliably. The return below is reached only if a handler
        // lets execution go on.
        std::raise(SIGSEGV);
        return;
    }
}

// Reads from the same place the setter writes to, so no settings object is needed.
int Application_get_targetFrameRate()
{
    return GetApplicationRequests().GetTargetFrameRate();
}

void Application_set_targetFrameRate(int rate)
{
    GetApplicationRequests().SetTargetFrameRate(rate);
}

int Application_get_systemLanguage()
{
    return GetSystemLanguage();
}

// Undefining the callback installs null, which stops the forwarding. What is installed is a plain
// function with no state, which is why ForwardLogToScripts looks up the manager anew for each
// message.
void Application_SetLogCallbackDefined(bool defined, bool threaded)
{
    SetScriptLogCallback(defined ? ForwardLogToScripts : nullptr, threaded);
}

int Application_get_backgroundLoadingPriority()
{
    return static_cast<int>(GetPreloadManager().GetLoadingPriority());
}

// The number is cast without a range check, so it has to be a value of ThreadPriority, such as one
// that the getter returned.
void Application_set_backgroundLoadingPriority(int priority)
{
    GetPreloadManager().SetLoadingPriority(static_cast<ThreadPriority>(priority));
}

int Application_get_internetReachability()
{
    return static_cast<int>(GetInternetReachability());
}

// Returns an operation that scripts can wait on instead of an answer. The mode is handed over as
// unsigned with its bits unchanged, and HasUserAuthorization converts it the same way, so both
// calls speak of the same mode.
MonoObject* Application_RequestUserAuthorization(int mode)
{
    return NewManagedOperation(
        GetUserAuthorizationManager().RequestUserAuthorization(static_cast<std::uint32_t>(mode)));
}

bool Application_HasUserAuthorization(int mode)
{
    return GetUserAuthorizationManager().HasUserAuthorization(static_cast<std::uint32_t>(mode));
}

// Carries the answer to the same manager that took the request; remember is passed along for it to
// act on.
void Application_ReplyToUserAuthorizationRequest(bool reply, bool remember)
{
    GetUserAuthorizationManager().ReplyToUserAuthorizationRequest(reply, remember);
}

int Application_GetUserAuthorizationRequestMode_Internal()
{
    return static_cast<int>(GetUserAuthorizationManager().GetUserAuthorizationRequestMode());
}

// C# compiles a property into methods with get_ and set_ prefixes, hence those names. An entry
// must match its managed declaration in name, and its function must match in parameters and return
// type, since Mono calls it as declared.
const InternalCallTable kApplicationCalls(
    "VeltoEngine.Application",
    {
        INTERNAL_CALL("Quit", Application_Quit),
        INTERNAL_CALL("CancelQuit", Application_CancelQuit),
        INTERNAL_CALL("get_loadedLevel", Application_get_loadedLevel),
        INTERNAL_CALL("get_loadedLevelName", Application_get_loadedLevelName),
        INTERNAL_CALL("LoadLevelAsync", Application_LoadLevelAsync),
        INTERNAL_CALL("get_isLoadingLevel", Application_get_isLoadingLevel),
        INTERNAL_CALL("get_levelCount", Application_get_levelCount),
        INTERNAL_CALL("GetStreamProgressForLevelByName", Application_GetStreamProgressForLevelByName),
        INTERNAL_CALL("GetStreamProgressForLevel", Application_GetStreamProgressForLevel),
        INTERNAL_CALL("get_streamedBytes", Application_get_streamedBytes),
        INTERNAL_CALL("CanStreamedLevelBeLoadedByName", Application_CanStreamedLevelBeLoadedByName),
        INTERNAL_CALL("CanStreamedLevelBeLoaded", Application_CanStreamedLevelBeLoaded),
        INTERNAL_CALL("get_isPlaying", Application_get_isPlaying),
        INTERNAL_CALL("get_isEditor", Application_get_isEditor),
        INTERNAL_CALL("get_isWebPlayer", Application_get_isWebPlayer),
        INTERNAL_CALL("get_platform", Application_get_platform),
        INTERNAL_CALL("CaptureScreenshot", Application_CaptureScreenshot),
        INTERNAL_CALL("get_runInBackground", Application_get_runInBackground),
        INTERNAL_CALL("set_runInBackground", Application_set_runInBackground),
        INTERNAL_CALL("DontDestroyOnLoad", Application_DontDestroyOnLoad),
        INTERNAL_CALL("get_dataPath", Application_get_dataPath),
        INTERNAL_CALL("get_streamingAssetsPath", Application_get_streamingAssetsPath),
        INTERNAL_CALL("get_persistentDataPath", Application_get_persistentDataPath),
        INTERNAL_CALL("get_temporaryCachePath", Application_get_temporaryCachePath),
        INTERNAL_CALL("get_srcValue", Application_get_srcValue),
        INTERNAL_CALL("get_absoluteURL", Application_get_absoluteURL),
        INTERNAL_CALL("Internal_ExternalCall", Application_Internal_ExternalCall),
        INTERNAL_CALL("get_veltoVersion", Application_get_veltoVersion),
        INTERNAL_CALL("GetBuildVeltoVersion", Application_GetBuildVeltoVersion),
        INTERNAL_CALL("GetNumericVeltoVersion", Application_GetNumericVeltoVersion),
        INTERNAL_CALL("get_webSecurityEnabled", Application_get_webSecurityEnabled),
        INTERNAL_CALL("get_webSecurityHostUrl", Application_get_webSecurityHostUrl),
        INTERNAL_CALL("OpenURL", Application_OpenURL),
        INTERNAL_CALL("CommitSuicide", Application_CommitSuicide),
        INTERNAL_CALL("get_targetFrameRate", Application_get_targetFrameRate),
        INTERNAL_CALL("set_targetFrameRate", Application_set_targetFrameRate),
        INTERNAL_CALL("get_systemLanguage", Application_get_systemLanguage),
        INTERNAL_CALL("SetLogCallbackDefined", Application_SetLogCallbackDefined),
        INTERNAL_CALL("get_backgroundLoadingPriority", Application_get_backgroundLoadingPriority),
        INTERNAL_CALL("set_backgroundLoadingPriority", Application_set_backgroundLoadingPriority),
        INTERNAL_CALL("get_internetReachability", Application_get_internetReachability),
        INTERNAL_CALL("RequestUserAuthorization", Application_RequestUserAuthorization),
        INTERNAL_CALL("HasUserAuthorization", Application_HasUserAuthorization),
        INTERNAL_CALL("ReplyToUserAuthorizationRequest", Application_ReplyToUserAuthorizationRequest),
        INTERNAL_CALL("GetUserAuthorizationRequestMode_Internal", Application_GetUserAuthorizationRequestMode_Internal),
    });
} // namespace
