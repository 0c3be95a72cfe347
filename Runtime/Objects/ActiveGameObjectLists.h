// The game objects that are active in the hierarchy, oldest activation first. Game objects link and unlink
// themselves. The lists live from the GameObject class initialiser to its clean-up. Main thread only.
#pragma once

#include "Core/Containers/List.h"

class GameObject;

struct ActiveGameObjectLists
{
    List<GameObject> tagged;
    List<GameObject> untagged;
};

void CreateActiveGameObjectLists();
void DestroyActiveGameObjectLists();
ActiveGameObjectLists& GetActiveGameObjectLists();
