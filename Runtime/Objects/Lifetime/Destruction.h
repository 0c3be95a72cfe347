// Destroys components, game objects with everything below them, and other objects. It is safe to call from inside
// any callback: what cannot be destroyed at that moment is refused with a logged error. Main thread only.
#pragma once

#include "Objects/Object.h"

#include <span>

class GameObject;

enum class DependencyCheck
{
    Apply,
    Skip, // Removes a component even when another one requires it.
};

// A null object does nothing.
void DestroyObjectImmediate(Object* object, DependencyCheck check = DependencyCheck::Apply);

// Destroys the object in the first fixed-step or update pass after `delay` seconds, if it still exists then.
void DestroyObjectDelayed(Object* object, float delay = 0.0f);

// DestroyObjectImmediate of a game object without its refusals. Every component is told first; then the subtree is
// deleted in one go, children before parents and components before their game object.
void DestroyGameObjectHierarchy(GameObject& top);

// Deletes those of the objects that are in memory, with no checks and no messages.
void DestroyObjectsByInstanceIDs(std::span<const InstanceID> instanceIDs);

// Deletes every object in memory, for shutdown. The game objects that no file stores go first, with everything below
// them and their components told: those of the scene, then those kept across levels. Every other object follows
// without a word, those kept across levels after the rest, and the game managers last, from the highest slot down to
// the player settings. Each pass collects the IDs first and looks each up again, so what an earlier destruction took
// is skipped.
void DestroyAllObjects();
