// A manager that is loaded once, at start-up, and lives until shutdown. It is named after its
// class.
#pragma once

#include "Objects/Managers/GameManager.h"

class GlobalGameManager : public GameManager
{
    DECLARE_ABSTRACT_OBJECT_CLASS(GlobalGameManager, GameManager)

public:
    using GameManager::GameManager;

    const char* GetName() const override;
};
