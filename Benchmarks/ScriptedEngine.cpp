/*
 * Brings the engine up for a benchmark and takes it down again. Scripts start first, then the
 * object model, the persistent manager and the global managers; the caller holds the persistent
 * manager and passes the same optional to both calls.
 */
#include "Benchmarks/ScriptedEngine.h"

#include "Assets/Loading/PreloadManager.h"
#include "Core/Files/PathName.h"
#include "Objects/ObjectModel.h"
#include "Objects/Settings/BuildSettings.h"
#include "Player/EngineClasses.h"
#include "Player/GlobalManagers.h"
#include "Player/ScriptingStartup.h"
#include "Scripting/MonoManager.h"

#include <filesystem>
#include <iostream>

std::string GetScriptedDataFolder()
{
    // The link resolves to the running program, so the working directory does not matter:
    // /build/Benchmarks/run gives /build/Tests/Data.
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe");
    return (program.parent_path().parent_path() / "Tests" / "Data").string();
}

bool StartScriptedEngine(std::optional<PathNamePersistentManager>& persistentManager)
{
    const std::string dataFolder = GetScriptedDataFolder();
    SetBaseFolder(dataFolder);
    if (!InitializeScripting(dataFolder))
    {
        std::cerr << "The scripts did not start on " << dataFolder << "\n";
        return false;
    }
    InitializeObjectModel(RegisterEngineClasses);
    persistentManager.emplace();
    // An error from the preload skips the later steps, and the null test must precede
    // GetEngineImage.
    const bool started = PreloadGlobalManagers(kMainDataFileName).empty() &&
                         PlayerLoadGlobalManagers(kMainDataFileName).empty() && GetMonoManager() != nullptr &&
                         GetMonoManager()->GetEngineImage() != nullptr;
    if (!started)
        std::cerr << "The engine did not start on " << dataFolder << "\n";
    return started;
}

void StopScriptedEngine(std::optional<PathNamePersistentManager>& persistentManager)
{
    DestroyPreloadManager();
    // Resetting an optional that was never filled does nothing, which covers a start that failed
    // at scripting.
    persistentManager.reset();
    CleanupObjectModel();
    CleanupScripting();
}
