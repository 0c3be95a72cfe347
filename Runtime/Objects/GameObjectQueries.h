// Questions about the whole scene and about single objects. None of them changes anything. Main thread only.
#pragma once

#include "Objects/ClassID.h"

#include <cstdint>
#include <string>
#include <vector>

class Behaviour;
class Component;
class GameObject;
class Object;

// These look at active game objects, oldest activation first, and never find an untagged one.
GameObject* FindGameObjectWithTag(std::uint16_t tag);
void FindGameObjectsWithTag(std::uint16_t tag, std::vector<GameObject*>& found);

// The first enabled Camera on a game object tagged "MainCamera".
Behaviour* FindMainCamera();

// The first component derived from the class or, for MonoBehaviour, from the class of `script`.
Component* GetComponentByClassOrScript(const GameObject& gameObject, ClassID classID, const Object* script);

// "Name (Namespace.Type)", or "null".
std::string DescribeObject(const Object* object);
