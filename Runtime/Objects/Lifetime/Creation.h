// Makes game objects and adds components to them, together with the components those require. Adding runs scripts,
// which may destroy anything, the game object included. Main thread only.
#pragma once

#include "Objects/ClassID.h"

#include <initializer_list>
#include <string>
#include <string_view>

class Component;
class GameObject;
class Object;

// Answers null on a refusal and then writes the reason to `error`, if given. A requirement that cannot be met is
// logged instead. `script` is the script asset of a MonoBehaviour.
Component* AddComponent(GameObject& gameObject, ClassID classID, Object* script = nullptr,
                        std::string* error = nullptr);

// `name` is that of an engine class, with or without its namespace, or of a script class.
Component* AddComponentByName(GameObject& gameObject, std::string_view name, std::string* error = nullptr);

// Logs each refusal and goes on with the next name.
void AddComponentsByName(GameObject& gameObject, std::initializer_list<std::string_view> names);

// The game object is active. The components named must not destroy it while they are being added.
GameObject& CreateGameObjectWithComponents(std::string_view name,
                                           std::initializer_list<std::string_view> componentNames);

// Named "New Game Object" when `name` is null.
GameObject& CreateGameObjectWithTransform(const char* name = nullptr);
