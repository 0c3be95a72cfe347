// The base of the components of sound: sources, the listener and the filters. Main thread only.
#pragma once

#include "Objects/Behaviour.h"
#include "Objects/ObjectClass.h"

class AudioBehaviour : public Behaviour
{
    DECLARE_ABSTRACT_OBJECT_CLASS(AudioBehaviour, Behaviour)

public:
    using Behaviour::Behaviour;
};
