// What a frame of a scrolling list of widgets costs, as a share of a 60th of a second: a clipped scroll view of 1,000
// sprite widgets that its scroller moves every frame, so that culling and the batch run each frame. The engine runs
// the game's scripts on the JIT, on the scripting tests' data folder, without drawing.
#include "Assets/Files/PathNamePersistentManager.h"
#include "Assets/Loading/PreloadManager.h"
#include "Benchmarks/Figure.h"
#include "Core/Files/PathName.h"
#include "Objects/ObjectModel.h"
#include "Objects/Settings/BuildSettings.h"
#include "Player/EngineClasses.h"
#include "Player/GlobalManagers.h"
#include "Player/PlayerLoop.h"
#include "Player/ScriptingStartup.h"
#include "Scripting/MonoManager.h"
#include "Scripting/ScriptingMethod.h"

#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>

namespace
{
constexpr int kSettleFrames = 30;
constexpr int kRuns = 120;
constexpr double kFrameSeconds = 1.0 / 60.0;

std::string GetDataFolder()
{
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe");
    return (program.parent_path().parent_path() / "Tests" / "Data").string();
}

bool StartEngine(std::optional<PathNamePersistentManager>& persistentManager)
{
    const std::string dataFolder = GetDataFolder();
    SetBaseFolder(dataFolder);
    if (!InitializeScripting(dataFolder))
        return false;
    InitializeObjectModel(RegisterEngineClasses);
    persistentManager.emplace();
    return PreloadGlobalManagers(kMainDataFileName).empty() && PlayerLoadGlobalManagers(kMainDataFileName).empty() &&
           GetMonoManager() != nullptr && GetMonoManager()->GetEngineImage() != nullptr;
}

double MeasureWidgetsList()
{
    std::optional<PathNamePersistentManager> persistentManager;
    // Unmeasured counts as far over the goal.
    double share = std::numeric_limits<double>::infinity();
    if (StartEngine(persistentManager))
    {
        MonoClass* list = GetMonoManager()->FindClassInAllImages("Game.Benchmarks", "ScrollingList");
        ScriptingMethod* build = list != nullptr ? GetScriptingMethod(list, "Build") : nullptr;
        MonoObject* exception = nullptr;
        if (build != nullptr)
            mono_runtime_invoke(build->method, nullptr, nullptr, &exception);
        if (build == nullptr || exception != nullptr)
        {
            std::cerr << "The widgets benchmark's scene could not be built from " << GetDataFolder() << "\n";
        }
        else
        {
            for (int frame = 0; frame < kSettleFrames; ++frame)
                PlayerLoop();
            share = BestSeconds(kRuns, [] { PlayerLoop(); }) / kFrameSeconds;
        }
    }
    else
    {
        std::cerr << "The engine did not start on " << GetDataFolder() << "\n";
    }
    DestroyPreloadManager();
    persistentManager.reset();
    CleanupObjectModel();
    CleanupScripting();
    return share;
}

const Figure kWidgetsList("widgets", 0.05, MeasureWidgetsList);
} // namespace
