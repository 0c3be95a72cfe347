// Values that render state keeps either as a literal or as a reference to a property, resolved against a
// property sheet when the state is applied. A property of -1 means the literal is used.
#pragma once

#include <array>
#include <cstdint>

namespace Fenwright
{
struct FloatVal
{
    float value = 0.0f;
    std::int32_t property = -1;

    static FloatVal Literal(float value) { return FloatVal{value, -1}; }
    bool operator==(const FloatVal&) const = default;
};

// Four components, each a literal or a property, or one property for the whole vector.
struct VectorVal
{
    std::array<FloatVal, 4> components;
    std::int32_t property = -1;

    static VectorVal Literal(float x, float y, float z, float w)
    {
        VectorVal result;
        result.components = {FloatVal::Literal(x), FloatVal::Literal(y), FloatVal::Literal(z), FloatVal::Literal(w)};
        return result;
    }
    bool operator==(const VectorVal&) const = default;
};
} // namespace Fenwright
