// The native side of the test assembly's Levels, which lets a C# test switch to a level of the test data.
#include "Assets/Loading/PreloadManager.h"
#include "Bindings/InternalCallTable.h"
#include "Objects/Settings/BuildSettings.h"
#include "Player/LevelLoading.h"
#include "Scripting/ScriptingStrings.h"

namespace
{
// Replaces the loaded level within the call, as a level load that must finish in the frame does.
bool Levels_Load(MonoString* name)
{
    const std::string levelName = ScriptingStringToStdString(name);
    if (LoadLevelAsync(levelName, BuildSettings::kNoLevel, LevelLoadMode::Replace, true) == nullptr)
        return false;
    GetPreloadManager().UpdatePreloading();
    return true;
}

const InternalCallTable kLevelCalls("VeltoEngine.Tests.Levels", {INTERNAL_CALL("Load", Levels_Load)});
} // namespace
