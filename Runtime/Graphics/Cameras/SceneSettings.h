// The level manager of a level's visibility data. The player knows the class so that each level has one, a stored
// one loads and scripts find it by its name; it stores nothing, and cameras cull without it.
#pragma once

#include "Objects/Managers/LevelGameManager.h"

class SceneSettings final : public LevelGameManager
{
    DECLARE_OBJECT_CLASS(SceneSettings, LevelGameManager)

public:
    using LevelGameManager::LevelGameManager;
};
