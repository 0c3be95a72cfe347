// Messages that scripts send by method name. A message reaches every script behaviour of a game object that has an
// instance and a method of that name, in component order, enabled or not; the method may take one argument, which is
// converted to its parameter, and one that answers an enumerator runs on as a coroutine. An inactive game object
// receives nothing. Each answers whether some method was called.
//
// Receivers may add, remove and destroy anything. Each send works on the receivers and game objects that were there
// when it began, and skips those that are gone at their turn; one whose game object is destroyed by a receiver ends
// at once. Main thread only.
#pragma once

#include "Scripting/ScriptingTypes.h"

#include <string_view>

class GameObject;

bool SendMessageToGameObject(GameObject& gameObject, std::string_view methodName, MonoObject* argument);

// To the game object, then to every descendant's, depth first in child order.
bool BroadcastMessageToHierarchy(GameObject& gameObject, std::string_view methodName, MonoObject* argument);

// To the game object, then to each parent's, nearest first.
bool SendMessageUpwardsFromGameObject(GameObject& gameObject, std::string_view methodName, MonoObject* argument);
