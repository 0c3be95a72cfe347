// One call that a clip makes into the scripts of the animated game object when a playing state passes its time.
// A plain record kept, sorted by time, in its clip's event list; the firing state is known only during the call.
#pragma once

#include "Objects/Object.h"
#include "Objects/PPtr.h"

#include <cstdint>
#include <string>

class AnimationState;

struct AnimationEvent
{
    float time = 0.0f;
    std::string functionName;
    // The text argument.
    std::string data;
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0f;
    std::int32_t intParameter = 0;
    // Stored, and not used when firing.
    std::int32_t messageOptions = 0;
    // Not stored. Set only while the event is being fired.
    AnimationState* stateSender = nullptr;

    static constexpr const char* GetTypeString() { return "AnimationEvent"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(functionName, "functionName");
        transfer.Transfer(data, "data");
        transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
        transfer.Transfer(floatParameter, "floatParameter");
        transfer.Transfer(intParameter, "intParameter");
        transfer.Transfer(messageOptions, "messageOptions");
    }
};
