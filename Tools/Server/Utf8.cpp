/*
 * Decodes in one pass: the lead byte gives the length and first bits, each following byte adds six
 * more, and the value is checked before it is stored. One bad sequence rejects the whole text.
 */
#include "Tools/Server/Utf8.h"

std::optional<std::u32string> DecodeUtf8(std::string_view text)
{
    std::u32string decoded;
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t value = 0;
        if (lead < 0x80)
        {
            length = 1;
            value = lead;
        }
        else if ((lead & 0xE0) == 0xC0)
        {
            length = 2;
            value = lead & 0x1F;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            length = 3;
            value = lead & 0x0F;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            length = 4;
            value = lead & 0x07;
        }
        else
            return std::nullopt;
        // Must precede the loop, which would otherwise read past a sequence cut off at the end.
        if (i + static_cast<std::size_t>(length) > text.size())
            return std::nullopt;
        for (int k = 1; k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            // E2 82 AC goes 0x2, 0x82, 0x20AC.
            value = (value << 6) | (next & 0x3F);
        }
        // Indexed by length: C0 80 gives 0, below 0x80, so it is refused.
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return std::nullopt;
        decoded.push_back(value);
        i += static_cast<std::size_t>(length);
    }
    return decoded;
}
