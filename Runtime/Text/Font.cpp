#include "Text/Font.h"

#include "Graphics/Shaders/Material.h"
#include "Graphics/Textures/Texture.h"
#include "Objects/Transfer/Transfers.h"

#include <cmath>
#include <limits>

template <class TransferFunction>
void Font::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(m_Kerning, "m_Kerning");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_CharacterSpacing, "m_CharacterSpacing");
    transfer.Transfer(m_CharacterPadding, "m_CharacterPadding");
    transfer.Transfer(m_ConvertCase, "m_ConvertCase");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    // A dynamic font renders its glyphs at run time: it stores none and keeps its own table when read.
    if (IsDynamic())
    {
        std::vector<CharacterInfo> none;
        transfer.Transfer(none, "m_CharacterRects");
    }
    else
        transfer.Transfer(m_CharacterRects, "m_CharacterRects");
    transfer.Transfer(m_Texture, "m_Texture", kMetaHidden);
    transfer.TransferWithTypeName(m_KerningValues, "m_KerningValues", "map", kMetaHidden);
    transfer.Transfer(m_PixelScale, "m_PixelScale", kMetaHidden);
    transfer.Align();
    transfer.Transfer(m_FontData, "m_FontData", kMetaHidden);
    transfer.Align();
    // Stored as a float; read back truncated toward zero, and bounded to int.
    float fontSize = static_cast<float>(m_FontSize);
    transfer.Transfer(fontSize, "m_FontSize", kMetaHidden);
    if constexpr (TransferFunction::IsReading())
    {
        if (!std::isfinite(fontSize) || fontSize < 0.0f)
            m_FontSize = 0;
        else if (fontSize >= static_cast<float>(std::numeric_limits<int>::max()))
            m_FontSize = std::numeric_limits<int>::max();
        else
            m_FontSize = static_cast<int>(fontSize);
    }
    transfer.Transfer(m_Ascent, "m_Ascent", kMetaHidden);
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle", kMetaHidden);
    transfer.Transfer(m_FontNames, "m_FontNames", kMetaHidden);
    transfer.Transfer(m_FallbackFonts, "m_FallbackFonts", kMetaHidden);
    transfer.Align();
    transfer.Transfer(m_FontRenderingMode, "m_FontRenderingMode");
}

INSTANTIATE_OBJECT_TRANSFER(Font);

void RegisterTextClasses()
{
    RegisterObjectClass<Font>();
}
