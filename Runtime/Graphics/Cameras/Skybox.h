// A camera's own sky. The player knows the class so that a stored one loads and scripts find it by its name; it
// stores only what every behaviour stores, and nothing draws it. A game object may hold several.
#pragma once

#include "Objects/Behaviour.h"

class Skybox final : public Behaviour
{
    DECLARE_OBJECT_CLASS(Skybox, Behaviour)

public:
    using Behaviour::Behaviour;

protected:
    void AddToManager() override {}
    void RemoveFromManager() override {}
};
