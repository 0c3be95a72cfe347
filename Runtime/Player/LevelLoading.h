// What happens on the main thread around the reading of a level: finding its files, destroying the previous level
// except for what is to be kept, waking the new objects and telling the scripts. Main thread only.
#pragma once

#include "Assets/Loading/LevelLoader.h"
#include "Assets/Loading/PreloadLevelOperation.h"
#include "Objects/Lifetime/LevelSurvivors.h"

#include <optional>
#include <string>
#include <string_view>

// At start-up, once the global managers are loaded. Returns when the level is running.
void LoadFirstLevel();

// Finds a level by index, or by name when the index is -1; a level of an open bundle comes first. Logs a failure.
std::optional<LevelLocation> ResolveLevel(std::string_view name, int index);
bool IsStreamedLevelAvailable(std::string_view name);

// Queues the level as ResolveLevel finds it; null when it finds none. The preload manager's updates do the rest.
OperationRef<PreloadManagerOperation> LoadLevelAsync(std::string_view name, int index, LevelLoadMode mode,
                                                     bool mustFinish);

// Destroys the scene's game objects that are not marked DontSave, and the level managers.
void UnloadLevel();

// -1 for a level from a bundle, and before the first level.
int GetLoadedLevel();
std::string GetLoadedLevelName();
int GetLevelCount();
bool IsLoadingLevel();

// The loader that the layers below reach through GetLevelLoader.
LevelLoader& GetPlayerLevelLoader();
