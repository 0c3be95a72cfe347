// One glyph of a font: where it lies in the font's texture and where it is drawn.
#pragma once

#include "Core/Math/Rectf.h"

#include <cstdint>

struct CharacterInfo
{
    std::uint32_t index = 0;
    Rectf uv;
    Rectf vert;
    float width = 0.0f;
    bool flipped = false;

    static constexpr const char* GetTypeString() { return "CharacterInfo"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.TransferWithTypeName(index, "index", "unsigned int");
        transfer.Transfer(uv, "uv");
        transfer.Transfer(vert, "vert");
        transfer.Transfer(width, "width");
        transfer.Transfer(flipped, "flipped");
        transfer.Align();
    }
};
