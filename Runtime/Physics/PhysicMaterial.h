// What a collider's surface is made of. Colliders and the physics settings keep stored references to one, so that
// the references survive a load and a save; no such object is ever made here, so they resolve to nothing.
#pragma once

#include "Objects/NamedObject.h"

class PhysicMaterial : public NamedObject
{
public:
    static constexpr ClassID kClassID{134};
    static constexpr const char* kClassName = "PhysicMaterial";

    PhysicMaterial() = delete;
};
