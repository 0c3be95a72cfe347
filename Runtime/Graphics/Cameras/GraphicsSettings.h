// The global manager of graphics settings, which start-up loads among the first from the main data file. The player
// knows the class so that it is there; it stores nothing.
#pragma once

#include "Objects/Managers/GlobalGameManager.h"

class GraphicsSettings final : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(GraphicsSettings, GlobalGameManager)

public:
    using GlobalGameManager::GlobalGameManager;
};
