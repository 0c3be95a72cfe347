// The box that a game object's visible geometry takes up in the game object's own space: what a new box collider
// fits itself to. Main thread only.
#pragma once

#include "Core/Math/AABB.h"

class GameObject;

// The bounds of the enabled renderer of an active game object, brought into its transform's space; else those of its
// mesh filter's mesh. False, with the zero box, for a game object with neither.
bool GetGameObjectLocalBounds(GameObject& gameObject, AABB& box);
