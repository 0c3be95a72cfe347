// The level manager of light halos. The player knows the class so that each level has one, a stored one loads and
// scripts find it by its name; it stores nothing, and nothing draws halos.
#pragma once

#include "Objects/Managers/LevelGameManager.h"

class HaloManager final : public LevelGameManager
{
    DECLARE_OBJECT_CLASS(HaloManager, LevelGameManager)

public:
    using LevelGameManager::LevelGameManager;
};
