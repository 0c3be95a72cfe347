// A rectangle as its lowest corner and its size. A plain value.
#pragma once

#include <algorithm>

struct Rectf
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr bool operator==(const Rectf&) const = default;

    constexpr float GetXMax() const { return x + width; }
    constexpr float GetYMax() const { return y + height; }

    // Shrinks to the overlap with `other`. The size never becomes negative.
    constexpr void Intersect(const Rectf& other)
    {
        const float xMax = std::min(GetXMax(), other.GetXMax());
        const float yMax = std::min(GetYMax(), other.GetYMax());
        x = std::max(x, other.x);
        y = std::max(y, other.y);
        width = std::max(0.0f, xMax - x);
        height = std::max(0.0f, yMax - y);
    }

    static constexpr const char* GetTypeString() { return "Rectf"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
    }
};
