/*
 * Finds what the GUI draws a font's text with: its layout data, and its glyph texture, where the
 * font's own texture wins over the one in its default material.
 */
#include "Gui/GUIStyleFont.h"

#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Textures/Texture.h"
#include "Objects/ObjectRegistry.h"
#include "Text/Font.h"

TextFont* GetFontLayout(Font& font)
{
    return font.GetTextFont();
}

Texture* GetFontTexture(Font& font)
{
    if (Texture* own = font.GetTexture())
        return own;
    static const Fenwright::KeptPropertyName s_MainTex("_MainTex");
    Material* material = font.GetDefaultMaterial();
    return material != nullptr ? ObjectCast<Texture>(InstanceIDToObject(material->GetTexture(s_MainTex.Get())))
                               : nullptr;
}
