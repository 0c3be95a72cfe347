// A manager that is stored in each level and replaced when another level is loaded. It is named
// after its class.
#pragma once

#include "Objects/Managers/GameManager.h"

class LevelGameManager : public GameManager
{
    DECLARE_ABSTRACT_OBJECT_CLASS(LevelGameManager, GameManager)

public:
    using GameManager::GameManager;

    const char* GetName() const override;
};
