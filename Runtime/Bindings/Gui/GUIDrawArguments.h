// The records that the style's draw calls receive by reference from managed code, laid out as the managed structs
// Internal_DrawArguments and Internal_DrawWithTextSelectionArguments declare them (the style's address first).
#pragma once

#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Rectf.h"

#include <cstddef>
#include <cstdint>

class GUIStyle;

struct DrawArguments
{
    GUIStyle* target;
    Rectf position;
    std::int32_t isHover;
    std::int32_t isActive;
    std::int32_t on;
    std::int32_t hasKeyboardFocus;
};

struct DrawWithTextSelectionArguments
{
    GUIStyle* target;
    Rectf position;
    std::int32_t firstPos;
    std::int32_t lastPos;
    ColorRGBAf cursorColor;
    ColorRGBAf selectionColor;
    std::int32_t isHover;
    std::int32_t isActive;
    std::int32_t on;
    std::int32_t hasKeyboardFocus;
    std::int32_t drawSelectionAsComposition;
};

static_assert(sizeof(DrawArguments) == 40 && offsetof(DrawArguments, position) == 8);
static_assert(sizeof(DrawWithTextSelectionArguments) == 88 &&
              offsetof(DrawWithTextSelectionArguments, cursorColor) == 32 &&
              offsetof(DrawWithTextSelectionArguments, drawSelectionAsComposition) == 80);
