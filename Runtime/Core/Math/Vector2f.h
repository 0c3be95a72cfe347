// A point or direction in the plane. A plain value, zero unless given.
#pragma once

#include "Core/Math/FloatTuple.h"
#include "Core/TransferMetaFlags.h"

// Keeps two floats that can be reached by name or by index. Both index operators go through one
// table of member pointers, and Transfer passes the same two fields on under their names.
struct Vector2f
{
    float x = 0.0f;
    float y = 0.0f;

    static constexpr int kComponentCount = 2;

    constexpr Vector2f() = default;
    constexpr Vector2f(float x, float y) : x(x), y(y) {}

    // The index is not checked, so it must be 0 or 1.
    constexpr float& operator[](int index) { return this->*kComponents[index]; }
    constexpr float operator[](int index) const { return this->*kComponents[index]; }
    constexpr bool operator==(const Vector2f&) const = default;

    static constexpr const char* GetTypeString() { return "Vector2f"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.AddMetaFlag(kMetaCompactValue);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
    }

private:
    static constexpr float Vector2f::*kComponents[] = {&Vector2f::x, &Vector2f::y};
};
