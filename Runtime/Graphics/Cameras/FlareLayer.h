// The part of a camera that would show the lens flares it sees; it needs a camera on its game object. The player
// knows the class so that a stored one loads and scripts find it by its name; it stores only what every behaviour
// stores, and nothing draws flares.
#pragma once

#include "Objects/Behaviour.h"

class FlareLayer final : public Behaviour
{
    DECLARE_OBJECT_CLASS(FlareLayer, Behaviour)

public:
    using Behaviour::Behaviour;

protected:
    void AddToManager() override {}
    void RemoveFromManager() override {}
};
