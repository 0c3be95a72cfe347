// Whether a component may leave its game object without stranding another that requires it. Main thread only.
#pragma once

#include "Objects/ClassID.h"

#include <string>

class Component;

// `replacement` is the class that is about to take the component's place, or ClassID::Undefined. A refusal names its
// reason in `error`, except for a component that no game object lists.
bool CanRemoveComponent(const Component& component, ClassID replacement, std::string& error);
