#include "Tools/Server/PlayerName.h"
#include "Tools/Server/PlayerNameCharacters.h"
#include "Tools/Server/Utf8.h"

#include <algorithm>

namespace
{
constexpr std::size_t kMaxNameCharacters = 12;
constexpr const char* kNameScriptsRefusal =
    "A name may hold Latin, Greek, Cyrillic and Japanese letters, digits, spaces, punctuation and common signs.";

// The scripts a name may be written in come from the table the game's name field is built from too
// (kNameCharacterSpans): those the game's fonts draw as they are written, left to right and letter by letter, with
// the common punctuation and symbols, and no combining marks.
using Span = NameCharacterSpan;

bool InSpans(char32_t value, const Span* spans, std::size_t count)
{
    return std::any_of(spans, spans + count,
                       [value](const Span& span) { return value >= span.first && value <= span.last; });
}

// The format characters: they change how the text around them is laid out or joined, or hide it, and draw nothing
// of their own.
constexpr Span kFormat[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

// Characters that take room but draw nothing: the spaces, and the fillers and selectors that are ignored when
// shown. A name of these alone looks empty.
constexpr Span kBlank[] = {
    {0x0020, 0x0020}, {0x00A0, 0x00A0}, {0x034F, 0x034F}, {0x115F, 0x1160}, {0x1680, 0x1680}, {0x17B4, 0x17B5},
    {0x180B, 0x180F}, {0x2000, 0x200F}, {0x2028, 0x202F}, {0x205F, 0x206F}, {0x2800, 0x2800}, {0x3000, 0x3000},
    {0x3164, 0x3164}, {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0xE0000, 0xE0FFF},
};

bool IsControl(char32_t value)
{
    return value < 0x20 || (value >= 0x7F && value < 0xA0);
}

// Code points set aside never to be characters: U+FDD0 to U+FDEF and the last two of every plane.
bool IsNoncharacter(char32_t value)
{
    return (value >= 0xFDD0 && value <= 0xFDEF) || (value & 0xFFFE) == 0xFFFE;
}
} // namespace

std::optional<std::string> NameRefusal(std::string_view name)
{
    const std::optional<std::u32string> decoded = DecodeUtf8(name);
    if (!decoded)
        return "A name must be readable text.";
    if (decoded->empty() || decoded->size() > kMaxNameCharacters)
        return "A name has 1 to 12 characters.";
    const bool hidden = std::any_of(decoded->begin(), decoded->end(), [](char32_t value) {
        return IsControl(value) || IsNoncharacter(value) || InSpans(value, kFormat, std::size(kFormat));
    });
    if (hidden)
        return "A name may hold no control or format characters.";
    const bool shows = std::any_of(decoded->begin(), decoded->end(),
                                   [](char32_t value) { return !InSpans(value, kBlank, std::size(kBlank)); });
    if (!shows)
        return "A name needs at least one character that shows.";
    const bool written = std::all_of(decoded->begin(), decoded->end(), [](char32_t value) {
        return InSpans(value, kNameCharacterSpans, std::size(kNameCharacterSpans));
    });
    if (!written)
        return kNameScriptsRefusal;
    return std::nullopt;
}
