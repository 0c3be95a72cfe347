// One key of an animation curve whose values are floats, vectors or quaternions. A plain value that is laid out
// in memory as it is in files.
#pragma once

template <class T>
struct BasicKeyframe
{
    float time = 0.0f;
    T value{};
    // Change of value per second on each side of the key. +Infinity makes the segment on that side a step.
    T inSlope{};
    T outSlope{};

    constexpr BasicKeyframe() = default;
    constexpr BasicKeyframe(float time, T value, T inSlope = T(), T outSlope = T())
        : time(time), value(value), inSlope(inSlope), outSlope(outSlope)
    {
    }

    constexpr bool operator==(const BasicKeyframe&) const = default;

    static constexpr const char* GetTypeString() { return "Keyframe"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
        transfer.Transfer(inSlope, "inSlope");
        transfer.Transfer(outSlope, "outSlope");
    }
};

using Keyframe = BasicKeyframe<float>;
