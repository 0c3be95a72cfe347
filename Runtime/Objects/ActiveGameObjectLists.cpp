/*
 * Keeps the lists in an optional that the getter dereferences unchecked, so call it only between
 * create and destroy.
 */
#include "Objects/ActiveGameObjectLists.h"

#include <optional>

namespace
{
std::optional<ActiveGameObjectLists> s_Lists;
}

void CreateActiveGameObjectLists()
{
    s_Lists.emplace();
}

void DestroyActiveGameObjectLists()
{
    s_Lists.reset();
}

ActiveGameObjectLists& GetActiveGameObjectLists()
{
    return *s_Lists;
}
