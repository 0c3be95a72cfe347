// Runs a function on behalf of an object at a later time, frame or pass of the player loop. The
// call names its object by instance ID and is dropped if the object is gone when it falls due.
// Main thread only.
#pragma once

#include "Objects/PPtr.h"

#include <cstdint>

class Object;

// The passes in which a call may run. Combine with |.
enum class DelayedCallMode : std::uint32_t
{
    AfterFixedStep = 1,
    AfterUpdate = 2, // and again after the late update
    StartOfFrame = 4,
    WaitForNextFrame = 8, // a condition, not a pass: never in the frame that scheduled or last ran it
    AfterLevelLoad = 16,
    EndOfFrame = 32,
};

constexpr DelayedCallMode operator|(DelayedCallMode left, DelayedCallMode right)
{
    return static_cast<DelayedCallMode>(static_cast<std::uint32_t>(left) | static_cast<std::uint32_t>(right));
}

constexpr bool SharesMode(DelayedCallMode left, DelayedCallMode right)
{
    return (static_cast<std::uint32_t>(left) & static_cast<std::uint32_t>(right)) != 0;
}

using DelayedCallback = void (*)(Object* object, void* userData);
using DelayedCallCleanUp = void (*)(void* userData);
using DelayedCallMatch = bool (*)(void* userData, void* matchData);

// One scheduled call.
struct DelayedCall
{
    static constexpr std::int32_t kAnyFrame = -1;

    float time = 0.0f;              // the game time at which it falls due
    std::int32_t frame = kAnyFrame; // the first frame in which it may run
    float repeatRate = 0.0f;        // 0 for a call that runs once
    void* userData = nullptr;
    DelayedCallback callback = nullptr;
    DelayedCallCleanUp cleanUp = nullptr;
    PPtr<Object> object;
    DelayedCallMode mode{};
    std::uint64_t stamp = 0; // how many passes had begun when it was scheduled
};

// Schedules `callback` for `delay` seconds of game time from now; 0 means the next pass that
// `mode` allows. A `repeatRate` other than 0 repeats it, and a negative one keeps it always due.
// When both are given, `cleanUp` receives `userData` exactly once, after the call has run for the
// last time or was dropped, and never while `callback` is using it. Without the global managers
// no pass will come, and the call is dropped at once.
void CallDelayed(DelayedCallback callback, PPtr<Object> object, float delay, void* userData, float repeatRate,
                 DelayedCallCleanUp cleanUp, DelayedCallMode mode);
