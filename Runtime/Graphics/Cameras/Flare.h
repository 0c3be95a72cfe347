// A lens flare asset, which lights and lens flares name. The player knows the class so that a stored one loads and
// scripts find it by its name; it stores only its name.
#pragma once

#include "Objects/NamedObject.h"

class Flare final : public NamedObject
{
    DECLARE_OBJECT_CLASS(Flare, NamedObject)

public:
    explicit Flare(MemoryLabel label) : Super(label) {}
};
