/*
 * GetName keeps no string of its own and returns the characters behind GetClassName.
 */
#include "Objects/Managers/GlobalGameManager.h"

const char* GlobalGameManager::GetName() const
{
    return GetClassName().c_str();
}
