#include "Gui/GUIStyleFont.h"

#include "Text/Font.h"

// Fonts do not own a glyph texture on the device yet; until they do the GUI lays out and draws no text.
DynamicFontTexture* GetFontLayout(Font&)
{
    return nullptr;
}

Texture* GetFontTexture(Font&)
{
    return nullptr;
}
