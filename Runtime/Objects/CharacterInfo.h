// One glyph of a font: where it lies in the font's texture and where it is drawn. A dynamic font also keeps the size
// and style the glyph was rendered at and the frame it was last used in; those are never stored.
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
    // 0 when it is the font's own size.
    int size = 0;
    int style = 0;
    int lastUsedFrame = -1;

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
