// What the layers below the player may ask of its level loading, which the player implements and connects at
// start-up. Main thread only.
#pragma once

#include "Assets/Loading/PreloadLevelOperation.h"

#include <string>
#include <string_view>

class LevelLoader
{
public:
    virtual ~LevelLoader() = default;

    // Finds the level by index, or by name when the index is -1, and queues it; null, with the reason logged, when
    // the build holds no such level.
    virtual OperationRef<PreloadManagerOperation> LoadLevelAsync(std::string_view name, int index, LevelLoadMode mode,
                                                                 bool mustFinish) = 0;
    // -1 before the first level and for a level from a bundle.
    virtual int GetLoadedLevel() const = 0;
    virtual std::string GetLoadedLevelName() const = 0;
    // Whether a bundle in memory holds a level of that name.
    virtual bool IsStreamedLevelAvailable(std::string_view name) const = 0;
};

// Null until the player connects one.
LevelLoader* GetLevelLoader();
void SetLevelLoader(LevelLoader* loader);
