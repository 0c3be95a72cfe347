/*
 * GetName keeps no string of its own and returns the characters behind GetClassName.
 */
#include "Objects/Managers/LevelGameManager.h"

const char* LevelGameManager::GetName() const
{
    return GetClassName().c_str();
}
