// Whether level loading stays linear: the time for a level of 100,000 objects over the time for one of 10,000. Half of
// the objects are game objects, in hierarchies of ten, and half are their transforms.
#include "Assets/Files/PathNamePersistentManager.h"
#include "Assets/Loading/PreloadManager.h"
#include "Benchmarks/Figure.h"
#include "Core/Files/FileSystem.h"
#include "Core/Files/PathName.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/ObjectModel.h"
#include "Objects/Settings/BuildSettings.h"
#include "Player/EngineClasses.h"
#include "Player/GlobalManagers.h"
#include "Player/LevelLoading.h"
#include "Tools/Builder/BuildContent.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// One scene line makes a Top and nine children, ten game objects with a transform each, so it
// counts for 20 objects: 500 lines give the Small level and 5,000 the Large one.
constexpr int kObjectsPerHierarchy = 20;
constexpr int kRuns = 9;

void WriteScene(const fs::path& path, int objectCount)
{
    std::ofstream scene(path);
    scene << "objects:\n";
    // A count that is not a multiple of 20 is rounded up to a whole hierarchy, and 0 leaves the
    // bare "objects:" header, which is the Empty level.
    for (int written = 0; written < objectCount; written += kObjectsPerHierarchy)
        scene << "  - { m_Name: Top, children: [{}, {}, {}, {}, {}, {}, {}, {}, {}] }\n";
}

void BuildLevels(const fs::path& folder)
{
    fs::create_directories(folder);
    // The unnamed stream closes at the end of this statement, so the settings are on disk before
    // BuildContent runs.
    std::ofstream(folder / "Settings.yaml") << "BuildSettings: { levels: [Empty, Small, Large] }\n";
    WriteScene(folder / "Empty.scene.yaml", 0);
    WriteScene(folder / "Small.scene.yaml", 10'000);
    WriteScene(folder / "Large.scene.yaml", 100'000);
    BuildContent({.content = folder, .data = folder, .bundles = folder});
}

// Steps without the sleeps of a waiting frame, which would flatter the ratio.
void Load(std::string_view level)
{
    const auto operation = LoadLevelAsync(level, BuildSettings::kNoLevel, LevelLoadMode::Replace, false);
    // Nothing else in this loop moves the load along, so each pass must call UpdatePreloading; the
    // yield gives other threads the processor.
    while (IsLoadingLevel())
    {
        GetPreloadManager().UpdatePreloading();
        std::this_thread::yield();
    }
}

// Takes the fastest of nine loads. The load of Empty after each one is outside the timing, so
// every timed load replaces an empty level and none pays for clearing away the one before it.
double MeasureLoad(std::string_view level)
{
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < kRuns; ++run)
    {
        best = std::min(best, BestSeconds(1, [&] { Load(level); }));
        Load("Empty");
    }
    return best;
}

double MeasureInPlayer()
{
    PathNamePersistentManager persistentManager;
    PlayerLoadGlobalManagers(kMainDataFileName);
    LoadFirstLevel();
    const double small = MeasureLoad("Small");
    const double large = MeasureLoad("Large");
    DestroyPreloadManager();

    // The IDs are gathered first and destroyed afterwards, while persistentManager, a local, is
    // still alive; it goes at the return, before the caller cleans up the object model.
    std::vector<InstanceID> remaining;
    FindObjectIDsOfClass(ClassID::Object, &remaining);
    DestroyObjectsByInstanceIDs(remaining);
    return large / small;
}

double MeasureLoadGrowth()
{
    const fs::path folder = fs::temp_directory_path() / ("velto-load-growth-" + std::to_string(getpid()));
    InitializeObjectModel(RegisterEngineClasses);
    BuildLevels(folder);
    SetBaseFolder(folder.native());
    const double growth = MeasureInPlayer();
    CleanupObjectModel();
    DeleteFileOrDirectory(folder.native());
    return growth;
}

// Ten times the objects in ten times the time gives 10, so 12 leaves a fifth for noise: 5 ms
// against 55 ms is 11 and passes, 5 against 65 is 13 and fails.
const Figure kLoadGrowth("load-growth", 12.0, MeasureLoadGrowth);
} // namespace
