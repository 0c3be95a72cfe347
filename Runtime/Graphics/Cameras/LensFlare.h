// A flare shown where its game object lies. The player knows the class so that a stored one loads and scripts find
// it by its name; it stores only what every behaviour stores, and nothing draws it.
#pragma once

#include "Objects/Behaviour.h"

class LensFlare final : public Behaviour
{
    DECLARE_OBJECT_CLASS(LensFlare, Behaviour)

public:
    using Behaviour::Behaviour;

protected:
    void AddToManager() override {}
    void RemoveFromManager() override {}
};
