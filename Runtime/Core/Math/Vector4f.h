// Four floats, such as a tangent or a shader constant. A plain value, zero unless given.
#pragma once

#include "Core/Math/FloatTuple.h"
#include "Core/TransferMetaFlags.h"

// Groups four floats that code can reach by name or by index. The vertex cursors copy it to and
// from vertex memory as raw bytes, so the fields must keep this order with no other data beside
// them.
struct Vector4f
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static constexpr int kComponentCount = 4;

    constexpr Vector4f() = default;
    constexpr Vector4f(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    constexpr float& operator[](int index) { return this->*kComponents[index]; }
    constexpr float operator[](int index) const { return this->*kComponents[index]; }
    constexpr bool operator==(const Vector4f&) const = default;

    static constexpr const char* GetTypeString() { return "Vector4f"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.AddMetaFlag(kMetaCompactValue);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }

private:
    // This order alone decides what an index means: 0 is x and 3 is w. An index outside that range
    // is not caught.
    static constexpr float Vector4f::*kComponents[] = {&Vector4f::x, &Vector4f::y, &Vector4f::z, &Vector4f::w};
};
