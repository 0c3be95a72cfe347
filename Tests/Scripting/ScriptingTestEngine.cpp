/*
 * Starts and stops a whole engine inside the test process and steps it by hand. BuildData brings
 * up the script runtime and the object model just to build the content, then takes both down
 * again; Start brings them up on the finished data and goes on to the managers, GUI, sound and
 * first level. Time comes from one stepped clock that PlayFrame moves, and the sound output
 * follows it. As the runtime starts once in a process, BuildData and Start belong in separate
 * ones.
 */
#include "Tests/Scripting/ScriptingTestEngine.h"

#include "Assets/Files/PathNamePersistentManager.h"
#include "Assets/Loading/PreloadManager.h"
#include "Assets/Resources/BuiltinResourceTable.h"
#include "Audio/AudioClasses.h"
#include "Audio/AudioManager.h"
#include "Core/Files/ApplicationPaths.h"
#include "Core/Files/PathName.h"
#include "Graphics/GraphicsClasses.h"
#include "Gui/GUIManager.h"
#include "Input/InputManager.h"
#include "Input/TouchTable.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/ObjectModel.h"
#include "Objects/Settings/BuildSettings.h"
#include "Physics/PhysicsManager.h"
#include "Platform/RealtimeClock.h"
#include "Platform/Replay/SteppedSoundOutput.h"
#include "Player/EngineClasses.h"
#include "Player/GlobalManagers.h"
#include "Player/LevelLoading.h"
#include "Player/MouseFromTouches.h"
#include "Player/PlayerLoop.h"
#include "Player/ScriptingStartup.h"
#include "Scripting/MonoManager.h"
#include "Scripting/ScriptingClasses.h"
#include "Tests/Support/BuiltContentTest.h"
#include "Tools/Builder/BuildContent.h"

#include <cstdio>
#include <optional>
#include <stdexcept>

namespace
{
// Empty until Start has the object model up, and emptied again by Stop, so it also tells Stop
// whether there is anything to take down.
std::optional<PathNamePersistentManager> s_PersistentManager;

// Time that moves only when Advance is called, however long the work between two calls takes.
class SteppedClock final : public RealtimeClock
{
public:
    double GetSeconds() const override { return m_Seconds; }
    void Advance(double seconds) { m_Seconds += seconds; }

private:
    double m_Seconds = 0.0;
};

// Static because the engine is handed its address and keeps using it until Stop sets the clock to
// null.
SteppedClock s_Clock;
// Sound is mixed as the clock moves, as in a replay.
SteppedSoundOutput s_SoundOutput;

void RegisterClasses()
{
    RegisterEngineClasses();
    // The classes that Tests/Content uses besides the engine's.
    RegisterObjectClass<Swatch>();
    RegisterObjectClass<Holder>();
}

// Answers true for an empty text, so a caller can wrap a step that returns an error, or return the
// failure directly.
bool Report(const std::string& error)
{
    if (!error.empty())
        std::fprintf(stderr, "The scripting tests' engine did not start: %s\n", error.c_str());
    return error.empty();
}
} // namespace

namespace ScriptingTestEngine
{
std::string BuildData(const std::string& contentFolder, const std::string& dataFolder,
                      const SharedShaders& sharedShaders)
{
    // The builder runs the scripts from the assemblies in the data folder.
    SetBaseFolder(dataFolder);
    if (!InitializeScripting(dataFolder))
        return "the script runtime did not start on " + dataFolder;
    InitializeObjectModel(RegisterClasses);
    std::string error;
    try
    {
        BuildContent({.content = contentFolder,
                      .data = dataFolder,
                      .bundles = AppendPathName(dataFolder, "Bundles"),
                      .sharedShaders = sharedShaders});
    }
    catch (const std::runtime_error& failure)
    {
        // Kept rather than returned here, so that the teardown below runs after a failed build as
        // well.
        error = failure.what();
    }
    // What the classes made for themselves as they started, such as the default shader.
    DestroyAllObjects();
    CleanupObjectModel();
    CleanupScripting();
    return error;
}

bool Start()
{
    SetRealtimeClock(&s_Clock);
    const std::string dataFolder = GetAppDataPath();
    SetBaseFolder(dataFolder);
    if (!InitializeScripting(dataFolder))
        return Report("the script runtime did not start on " + dataFolder);
    InitializeObjectModel(RegisterClasses);
    s_PersistentManager.emplace();
    // The first failure ends the condition: the player's managers are loaded only after the
    // preload succeeded, and one reason is printed.
    if (!Report(PreloadGlobalManagers(kMainDataFileName)) || !Report(PlayerLoadGlobalManagers(kMainDataFileName)))
        return false;
    // FindClass uses the manager without a null check and relies on this test having passed.
    if (GetMonoManager() == nullptr || GetMonoManager()->GetEngineImage() == nullptr)
        return Report("the scripting manager did not load the engine's assembly");
    // As the player's graphics start: the engine's own assets, which the GUI draws with, then the GUI.
    InitializeBuiltinResources();
    CreateGUIManager();
    if (AudioManager* audio = GetAudioManager())
        audio->StartOutput(s_SoundOutput);
    LoadFirstLevel();
    return true;
}

// Does nothing if Start failed before the persistent manager was made, or if called a second time.
// Sound stops while its manager still exists, and objects go before the object model and the
// script runtime they rest on.
void Stop()
{
    if (!s_PersistentManager)
        return;
    if (AudioManager* audio = GetAudioManager())
        audio->StopOutput();
    DestroyPreloadManager();
    DestroyGUIManager();
    DestroyAllObjects();
    s_PersistentManager.reset();
    CleanupObjectModel();
    CleanupScripting();
    SetRealtimeClock(nullptr);
}

void PlayFrame()
{
    s_Clock.Advance(kFrameSeconds);
    // Takes the absolute time, not the step: after four frames it is given 0.1 seconds.
    s_SoundOutput.Advance(s_Clock.GetSeconds());
    // As the shell's tick does before each frame.
    GetTouchTable().AdvanceFrame();
    EmulateMouseFromTouches();
    PlayerLoop();
}

void ReloadFirstLevel()
{
    ResetMouseEmulation();
    LoadLevelAsync(GetBuildSettings()->GetLevelName(0), 0, LevelLoadMode::Replace, true);
    // Drives the load at once instead of leaving it to a later frame's player loop.
    GetPreloadManager().UpdatePreloading();
}

bool RecordSound(const std::string& path)
{
    std::string error;
    // The error text is dropped; callers learn only whether it worked.
    return s_SoundOutput.Record(path, error);
}

MonoClass* FindClass(std::string_view nameSpace, std::string_view name)
{
    return GetMonoManager()->FindClassInAllImages(nameSpace, name);
}
} // namespace ScriptingTestEngine
