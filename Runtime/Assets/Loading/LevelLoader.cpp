/*
 * Keeps one unowned pointer to the connected loader, without a lock.
 */
#include "Assets/Loading/LevelLoader.h"

namespace
{
LevelLoader* s_LevelLoader = nullptr;
} // namespace

LevelLoader* GetLevelLoader()
{
    return s_LevelLoader;
}

void SetLevelLoader(LevelLoader* loader)
{
    s_LevelLoader = loader;
}
