/*
 * Brings the engine up in a fixed order, holds the pause state, steps frames and takes everything
 * down again. PlayerStartup runs the half without graphics first, because the screen set-up and
 * the graphics half read settings and managers which that half loads. The pause state gates the
 * rest: PlayerLoopStep draws only in Running, and a quit request found after a frame leads to
 * PlayerCleanup, which asks NotifyQuit before it destroys anything. Shutdown goes the other way
 * round, objects before the graphics device and the script runtime near the end, since scripts
 * still get callbacks while their objects die.
 */
#include "Player/PlayerStartup.h"

#include "Animation/AnimationClasses.h"
#include "Player/DamagedData.h"
#include "Player/EngineClasses.h"
#include "Text/TextMeshGenerator.h"

#include "Assets/Files/PathNamePersistentManager.h"
#include "Assets/Loading/PreloadManager.h"
#include "Audio/AudioClasses.h"
#include "Audio/AudioManager.h"
#include "Core/Files/FileSystem.h"
#include "Core/Files/PathName.h"
#include "Core/Log/Console.h"
#include "Core/Process/RuntimeInitializers.h"
#include "Core/Text/Format.h"
#include "Core/Text/Strings.h"
#include "Core/Threads/JobScheduler.h"
#include "Graphics/GraphicsClasses.h"
#include "Graphics/Shaders/Shader.h"
#include "Graphics/Textures/BuiltinTextures.h"
#include "Graphics/Textures/Texture2D.h"
#include "Graphics/Textures/TextureList.h"
#include "Gui/GUIManager.h"
#include "Input/InputManager.h"
#include "Input/TouchTable.h"
#include "Objects/Application/ApplicationRequests.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Managers/CursorRecord.h"
#include "Objects/Managers/GameManager.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Managers/TimeManager.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/SendMessage.h"
#include "Objects/ObjectClasses.h"
#include "Objects/ObjectModel.h"
#include "Objects/Settings/BuildSettings.h"
#include "Objects/Settings/PlayerSettings.h"
#include "Physics/PhysicsManager.h"
#include "Platform/PlayerPreferences.h"
#include "Platform/ScreenManager.h"
#include "Player/EngineInitialization.h"
#include "Player/GfxDeviceSetup.h"
#include "Player/GlobalManagers.h"
#include "Player/GraphicsStartup.h"
#include "Player/HardwareStatistics.h"
#include "Player/LevelLoading.h"
#include "Player/PlayerLoop.h"
#include "Player/ScriptingStartup.h"
#include "Scripting/MonoManager.h"
#include "Scripting/ScriptingClasses.h"
#include "Scripting/ScriptingRuntime.h"
#include "Services/Sensors/LocationServiceDelegate.h"
#include "Services/Sensors/MotionManagerDriver.h"
#include "Text/Font.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

namespace
{
// The extra built-in resources are asked for by a lower-case path and lie under this one.
constexpr std::string_view kBuiltinExtraPath = "Resources/velto_builtin_extra";

// Changed through SetPlayerPause, which also tells audio, time and scripts. PlayerCleanup alone
// writes it directly, so that quitting sends no pause message.
PlayerPause s_Pause = PlayerPause::Running;
// Optional so that its lifetime is set by hand: built in PlayerInitEngineNoGraphics, emptied
// during cleanup rather than at process exit.
std::optional<PathNamePersistentManager> s_PersistentManager;
// The hardware report of this start, held until cleanup.
WWW* s_StatisticsRequest = nullptr;

// The line goes through "%s" because it may hold file paths, in which a percent sign would
// otherwise be read as a format. Callers may pass the c_str() of a temporary: it lives until the
// call ends, and the call does not return.
[[noreturn]] void FailStartup(const char* line)
{
    PrintConsole("%s", line);
    std::exit(1);
}

// The stored orientation setting: portrait, upside down, landscape right and left as the settings name them, then
// automatic rotation. The settings name the two landscapes the other way round.
ScreenOrientation ToScreenOrientation(int setting)
{
    switch (setting)
    {
    case 0:
        return ScreenOrientation::Portrait;
    case 1:
        return ScreenOrientation::PortraitUpsideDown;
    case 2:
        return ScreenOrientation::LandscapeLeft;
    case 3:
        return ScreenOrientation::LandscapeRight;
    case 4:
        return ScreenOrientation::AutoRotation;
    // A setting outside 0..4, such as 5, asks for no particular orientation.
    default:
        return ScreenOrientation::Unknown;
    }
}

// Uses the screen manager and the player settings without a null test, so it may run only after
// PlayerInitEngineNoGraphics has succeeded.
void SetUpScreen(DisplaySize displaySize)
{
    ScreenManager& screen = *GetScreenManager();
    const PlayerOptions& options = GetPlayerSettings()->GetOptions();
    screen.SetAllowedAutorotation(RotationBit(ScreenOrientation::Portrait), options.allowedAutorotateToPortrait);
    screen.SetAllowedAutorotation(RotationBit(ScreenOrientation::PortraitUpsideDown),
                                  options.allowedAutorotateToPortraitUpsideDown);
    // The two landscapes cross over here as in ToScreenOrientation: the setting for landscape
    // right allows LandscapeLeft, and the next call does the reverse. Change both places together
    // or neither.
    screen.SetAllowedAutorotation(RotationBit(ScreenOrientation::LandscapeLeft),
                                  options.allowedAutorotateToLandscapeRight);
    screen.SetAllowedAutorotation(RotationBit(ScreenOrientation::LandscapeRight),
                                  options.allowedAutorotateToLandscapeLeft);
    // Requested after the four permissions are in place, so that automatic rotation (setting 4)
    // starts from the complete set.
    screen.SetRequestedOrientation(ToScreenOrientation(options.defaultScreenOrientation));
    // The main screen's rendering size; the display's own when there is no display manager.
    if (!InitGLESContext())
        screen.SetNativeSize(displaySize.width, displaySize.height);
}

// The player is not where the user points, and may not hold the cursor.
void LetGoOfCursor(ScreenManager& screen)
{
    screen.SetCursorInside(false);
    screen.SetAllowCursorLock(false);
}

// Every engine class, for the registry to register in the order of their class IDs.
void RegisterAllClassIDs()
{
    RegisterObjectClasses();
    RegisterEngineClasses();
}

// The order matters. Objects go while the graphics device, the persistent manager and the object
// model still exist, and each of those is removed only afterwards. The caller keeps the script
// runtime alive until this has returned.
void CleanupEngine()
{
    // The windows let go of their managed objects while the runtime still runs.
    DestroyGUIManager();
    ClearTextMeshGeneratorCache();
    DestroyAllObjects();
    ResetBuiltinTextures();
    CleanupGfxDevice();
    s_PersistentManager.reset();
    CleanupObjectModel();
    DestroyJobScheduler();
    ReleaseCursorRecord();
    DestroyScreenManager();
}
} // namespace

void PlayerStartup(const std::string& bundlePath, DisplaySize displaySize)
{
    const std::string dataFolder = AppendPathName(bundlePath, "Data");
    // Checked before anything is started, so a damaged installation is reported by name instead of
    // as a failure of some later step.
    if (const std::optional<std::string> fault = CheckShippedFiles(dataFolder))
        FailStartup(("The game cannot start: " + *fault + "\n").c_str());
    if (!InitializeScripting(dataFolder))
        FailStartup("   mono intialization failed\n");
    if (!PlayerInitEngineNoGraphics(dataFolder, bundlePath))
        FailStartup("   engine intialization failed\n");
    // Sits between the two halves: the settings are loaded by now, and the context it initializes
    // comes before the graphics device.
    SetUpScreen(displaySize);
    if (!InitializeGfxDevice())
        FailStartup("   gfx device intialization failed\n");
    InitializeBuiltinTextures();
    if (!PlayerInitEngineGraphics())
        FailStartup("   gfx intialization failed\n");
    InitGLESSurface();
    // The rate comes from the player settings; read before they are loaded it would be 0.
    StartMotionUpdates(GetAccelerometerFrequency());
    StartLocationServices();
    ResetTouchTable();
}

int GetAccelerometerFrequency()
{
    const PlayerSettings* settings = GetPlayerSettings();
    return settings != nullptr ? settings->GetOptions().accelerometerFrequency : 0;
}

// False means a line was already printed; PlayerStartup adds its own and ends the process. Damaged
// data does not return at all but ends the process from here.
bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& bundlePath)
{
    // Tested with the full path, as the base folder that the later loads by bare file name depend
    // on is not set yet.
    if (!IsFileCreated(AppendPathName(dataFolder, kMainDataFileName)))
    {
        PrintConsole("No mainData file was found, quitting player!\n");
        return false;
    }
    (void)bundlePath;
    // Requests to change the setting go through SetRunInBackground, so that turning it on also
    // resumes a paused player.
    GetApplicationRequests().SetRunInBackgroundHandler(SetRunInBackground);
    s_PersistentManager.emplace();
    // Must precede the first read of game data, or damage found by that read would not be there
    // for TakeDamagedDataLine below.
    WatchForDamagedData();
    SetBaseFolder(dataFolder);
    // The built-in resource file itself the persistent manager finds in the data folder.
    s_PersistentManager->SetPathReplacement(ToLower(kBuiltinExtraPath), kBuiltinExtraPath);
    ExecuteRuntimeInitializations();
    // The classes have to be registered before PreloadGlobalManagers creates objects of them from
    // the data file.
    RegisterAllClassIDs();
    if (!InitializeEngineNoGraphics())
    {
        PrintConsole("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    SetPreloadIntegrationHook(Texture2D::ProcessUploadQueue);
    CreateScreenManager();
    if (const std::string error = PreloadGlobalManagers(kMainDataFileName); !error.empty())
    {
        // A recorded damage line says more than the loader's error text, so it is looked for
        // first.
        if (const std::optional<std::string> fault = TakeDamagedDataLine())
            FailStartup(("The game cannot start: " + *fault + "\n").c_str());
        PrintConsole("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool PlayerInitEngineGraphics()
{
    if (!InitializeEngineGraphics())
    {
        PrintConsole("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    // Materials without a shader of their own draw with it.
    GetDefaultShader();
    // The same data file as in the first half, now that shaders and textures can be made. An empty
    // string means success.
    if (const std::string error = PlayerLoadGlobalManagers(kMainDataFileName); !error.empty())
    {
        PrintConsole("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    // No script can run without the engine's own assembly, and the game is made of scripts.
    if (const MonoManager* scripts = GetMonoManager(); IsMonoRuntimeRunning() && scripts != nullptr &&
                                                       !scripts->GetAssemblyNames().empty() &&
                                                       scripts->GetEngineImage() == nullptr)
    {
        // Assembly names come without a folder, so it is put in front; the two lists below are
        // used as paths as they stand.
        const std::string path =
            MakeAbsolutePath(AppendPathName(kManagedFolderName, scripts->GetAssemblyNames().front()));
        FailStartup(Format("The game cannot start: its script assembly %s is missing or cannot be read\n", path.c_str())
                        .c_str());
    }
    // Without one of the game's assemblies its scenes would hold scripts that are not there.
    if (const MonoManager* scripts = GetMonoManager(); scripts != nullptr && !scripts->GetMissingAssemblies().empty())
    {
        const std::string path = MakeAbsolutePath(scripts->GetMissingAssemblies().front());
        FailStartup(Format("The game cannot start: its script assembly %s is missing\n", path.c_str()).c_str());
    }
    if (const MonoManager* scripts = GetMonoManager(); scripts != nullptr && !scripts->GetFailedAssemblies().empty())
    {
        const std::string path = MakeAbsolutePath(scripts->GetFailedAssemblies().front());
        // A failed assembly whose file exists could not be read; otherwise the file itself is
        // gone. Just the first entry is named, since the process ends there.
        const char* fault = IsFileCreated(path) ? "is damaged" : "is missing";
        FailStartup(Format("The game cannot start: its script assembly %s %s\n", path.c_str(), fault).c_str());
    }
    // Both calls are made, left to right, before the loop body runs. If both find something, the
    // damaged file is the one reported.
    for (const std::optional<std::string>& fault : {FindDamagedDataFiles(), TakeDamagedDataLine()})
    {
        if (fault)
            FailStartup(("The game cannot start: " + *fault + "\n").c_str());
    }
    SendHardwareStatistics(s_StatisticsRequest);
    return true;
}

void LoadFirstLevelAndStartStats()
{
    LoadFirstLevel();
    if (const std::optional<std::string> fault = TakeDamagedDataLine())
        FailStartup(("The game cannot start: " + *fault + "\n").c_str());
}

// Repeating the current state does nothing, and ByPlayer cannot replace BySystem, so a script
// cannot weaken the system's pause. Running is accepted from either pause. Example: ByPlayer, then
// focus loss gives BySystem and sends true; regaining focus gives Running and sends false.
void SetPlayerPause(PlayerPause state)
{
    if (state == s_Pause || (s_Pause == PlayerPause::BySystem && state == PlayerPause::ByPlayer))
        return;
    if (GetBuildSettings() == nullptr)
        return;
    if (TimeManager* time = GetTimeManager())
        time->DidPause();
    if (ScreenManager* screen = GetScreenManager(); screen != nullptr && state == PlayerPause::BySystem)
        LetGoOfCursor(*screen);
    // Set before the message goes out, so a script's handler that asks GetPlayerPause sees the new
    // state.
    s_Pause = state;
    if (AudioManager* audio = GetAudioManager())
        audio->SetPause(state != PlayerPause::Running);
    if (state != PlayerPause::ByPlayer)
        SendMessageToAllActiveGameObjects(Messages::kOnApplicationPause,
                                          MessageArgument::FromBool(state == PlayerPause::BySystem));
}

PlayerPause GetPlayerPause()
{
    return s_Pause;
}

bool GetRunInBackground()
{
    const PlayerSettings* settings = GetPlayerSettings();
    return settings != nullptr && settings->GetOptions().runInBackground;
}

void SetRunInBackground(bool run)
{
    PlayerSettings* settings = GetPlayerSettings();
    // Setting the same value again returns early and therefore does not resume a paused player.
    if (settings == nullptr || settings->GetOptions().runInBackground == run)
        return;
    settings->SetRunInBackground(run);
    if (run)
        SetPlayerPause(PlayerPause::Running);
}

bool PlayerLoopStep()
{
    // A paused player neither draws nor looks at the quit request.
    if (s_Pause != PlayerPause::Running)
        return false;
    PlayerLoop();
    const InputManager* input = GetInputManager();
    if (input == nullptr || !input->IsQuitRequested())
        return false;
    // Forced, so NotifyQuit cannot refuse and the result needs no test.
    PlayerCleanup(true, true);
    return true;
}

bool NotifyQuit(bool forceQuit)
{
    if (GetPlayerSettings() == nullptr)
        return true;
    InputManager* input = GetInputManager();
    // The request is raised before the scripts are told. A script vetoes by withdrawing it in its
    // handler, which the test after the message detects. Without an input manager there is nothing
    // to withdraw and the quit goes ahead.
    if (input != nullptr)
        input->RequestQuit();
    SendMessageToAllActiveGameObjects(Messages::kOnApplicationQuit);
    if (!forceQuit && input != nullptr && !input->IsQuitRequested())
        return false;
    if (ScreenManager* screen = GetScreenManager())
        LetGoOfCursor(*screen);
    // Reached only once the quit is certain; a cancelled quit leaves the loading thread running.
    GetPreloadManager().StopLoadingThread();
    return true;
}

bool PlayerCleanup(bool cleanupEngine, bool forceQuit)
{
    s_Pause = PlayerPause::BySystem;
    if (!NotifyQuit(forceQuit))
    {
        // Left at BySystem, PlayerLoopStep would draw no further frame after a cancelled quit.
        s_Pause = PlayerPause::Running;
        return false;
    }
    for (const ManagerSlot slot : {ManagerSlot::NetworkManager, ManagerSlot::MasterServerInterface})
    {
        if (GameManager* manager = GetGameManagerFromContext(slot))
            manager->OnQuitRequested();
    }
    ReleaseHardwareStatisticsRequest(s_StatisticsRequest);
    StopListedTextures();
    DestroyPreloadManager();
    SavePlayerPreferences();
    if (cleanupEngine)
    {
        CleanupEngine();
        // Scripts' OnDisable and OnDestroy ran during the cleanup; what they saved is written now.
        SavePlayerPreferences();
        // Last of the three, because the callbacks during CleanupEngine still run managed code.
        CleanupScripting();
    }
    ResetInputForShutdown();
    // Does its work when the engine was not cleaned up; after CleanupEngine it is already empty
    // and this changes nothing.
    s_PersistentManager.reset();
    return true;
}
