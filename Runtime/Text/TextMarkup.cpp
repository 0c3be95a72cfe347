/*
 * Turns the tags of a text into format records in one pass from left to right. At each unit
 * ParseMarkupTag looks for a tag; without one the scan moves on by a unit, otherwise the value or
 * attributes after the name are read and the scan resumes behind the record. The readers share one
 * position passed by reference and leave it on the unit that stopped them. Nesting is checked
 * last, over the records of this call, and a failure removes just those.
 */
#include "Text/TextMarkup.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace
{
// Tag kinds 0 to 5 (bold, italic, colour, size, material, quad); 6 to 9 are names of quad attributes only.
constexpr std::array<std::string_view, 10> kNames = {"b",    "i", "color", "size",  "material",
                                                     "quad", "x", "y",     "width", "height"};
// The last kind with a flag of its own. That flag is 1 << kind, so the first six names must keep
// the order of TextFormatFlags: "size" is kind 3 and gives 8, kSize.
constexpr int kQuadKind = 5;

struct NamedColor
{
    std::string_view name;
    ColorRGBA color;
};

// Names must be lower case, because a comparison folds the text and not the name.
constexpr std::array<NamedColor, 22> kColorNames = {{
    {"red", {0xff, 0x00, 0x00, 0xff}},       {"cyan", {0x00, 0xff, 0xff, 0xff}},
    {"blue", {0x00, 0x00, 0xff, 0xff}},      {"darkblue", {0x00, 0x00, 0xa0, 0xff}},
    {"lightblue", {0xad, 0xd8, 0xe6, 0xff}}, {"purple", {0x80, 0x00, 0x80, 0xff}},
    {"yellow", {0xff, 0xff, 0x00, 0xff}},    {"lime", {0x00, 0xff, 0x00, 0xff}},
    {"fuchsia", {0xff, 0x00, 0xff, 0xff}},   {"white", {0xff, 0xff, 0xff, 0xff}},
    {"aqua", {0x00, 0xff, 0xff, 0xff}},      {"silver", {0xc0, 0xc0, 0xc0, 0xff}},
    {"grey", {0x80, 0x80, 0x80, 0xff}},      {"black", {0x00, 0x00, 0x00, 0xff}},
    {"orange", {0xff, 0xa5, 0x00, 0xff}},    {"brown", {0xa5, 0x2a, 0x2a, 0xff}},
    {"maroon", {0x80, 0x00, 0x00, 0xff}},    {"green", {0x00, 0x80, 0x00, 0xff}},
    {"olive", {0x80, 0x80, 0x00, 0xff}},     {"navy", {0x00, 0x00, 0x80, 0xff}},
    {"teal", {0x00, 0x80, 0x80, 0xff}},      {"magenta", {0xff, 0x00, 0xff, 0xff}},
}};

// Case folding of the ASCII letters only, on the whole code unit: no locale, and a unit above 127 is never a letter
// of a name.
constexpr char16_t FoldCase(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

bool NameAt(std::u16string_view text, std::size_t at, std::string_view name)
{
    // The first test keeps the unsigned subtraction in the second from wrapping.
    if (at > text.size() || text.size() - at < name.size())
        return false;
    for (std::size_t k = 0; k < name.size(); ++k)
    {
        if (FoldCase(text[at + k]) != static_cast<char16_t>(name[k]))
            return false;
    }
    return true;
}

bool EqualsIgnoringCase(std::u16string_view value, std::string_view name)
{
    return value.size() == name.size() && NameAt(value, 0, name);
}

struct MarkupTag
{
    int kind = -1;
    bool closing = false;
    // The unit right after the name.
    std::size_t position = 0;
};

// Needs `at` inside the text. A name counts only when the unit after it ends it, so "<b>" is bold
// while "<bold>" matches nothing, and a name cut off by the end of the text is no tag. On success
// the position is on that ending unit, where the value readers start.
bool ParseMarkupTag(std::u16string_view text, std::size_t at, MarkupTag& tag)
{
    if (text[at] != u'<' || at + 1 >= text.size())
        return false;
    tag.closing = text[at + 1] == u'/';
    const std::size_t nameStart = at + (tag.closing ? 2 : 1);
    for (std::size_t n = 0; n < kNames.size(); ++n)
    {
        if (!NameAt(text, nameStart, kNames[n]))
            continue;
        const std::size_t j = nameStart + kNames[n].size();
        if (j >= text.size())
            continue;
        const char16_t next = text[j];
        if ((next == u'=' && !tag.closing) || (next == u' ' && n == kQuadKind) || next == u'>')
        {
            tag.kind = static_cast<int>(n);
            tag.position = j;
            return true;
        }
    }
    return false;
}

// At '=', collects the value up to '>' (or a space, when spaces end it) and leaves p on the unit that stopped it.
// Quotes around a value are removed when they match.
std::u16string ReadMarkupValue(std::u16string_view text, std::size_t& p, bool spaceEnds)
{
    std::u16string value;
    // Without '=' the value is empty and p stays: "<size>" gives size 0, the font's own, and
    // "<color>" gives white.
    if (p >= text.size() || text[p] != u'=')
        return value;
    ++p;
    while (p < text.size() && text[p] != u'>' && !(spaceEnds && text[p] == u' '))
        value.push_back(text[p++]);
    // The length test keeps a single quote mark from being taken as both ends of a pair.
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == u'"' || value.front() == u'\''))
        value = value.substr(1, value.size() - 2);
    return value;
}

// As the C library converts an integer: leading spaces, an optional sign, decimal digits. Saturates at the ends of
// int; the negative sizes and indices the markup would give are 0.
int ParseMarkupInteger(std::u16string_view value)
{
    std::size_t k = 0;
    while (k < value.size() && (value[k] == u' ' || (value[k] >= u'\t' && value[k] <= u'\r')))
        ++k;
    bool negative = false;
    if (k < value.size() && (value[k] == u'+' || value[k] == u'-'))
        negative = value[k++] == u'-';
    long long number = 0;
    for (; k < value.size() && value[k] >= u'0' && value[k] <= u'9'; ++k)
    {
        number = number * 10 + (value[k] - u'0');
        // Clamping after each digit keeps the next multiplication far inside long long, however
        // many digits follow.
        if (number > std::numeric_limits<int>::max())
            number = std::numeric_limits<int>::max();
    }
    return negative ? 0 : static_cast<int>(number);
}

// A decimal number; the field keeps its value when there is none, or when it is not finite.
void ParseMarkupFloat(std::u16string_view value, float& field)
{
    std::string narrow;
    std::size_t k = 0;
    while (k < value.size() && (value[k] == u' ' || (value[k] >= u'\t' && value[k] <= u'\r')))
        ++k;
    // from_chars accepts neither leading white space nor a plus sign, so both are skipped by hand.
    if (k < value.size() && value[k] == u'+')
        ++k;
    for (; k < value.size() && value[k] < 128; ++k)
        narrow.push_back(static_cast<char>(value[k]));
    float number = 0.0f;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), number);
    // from_chars also reads "inf" and "nan", which the last test rejects. Text after the number is
    // ignored: "0.5x" gives 0.5.
    if (error == std::errc{} && end != narrow.data() && std::isfinite(number))
        field = number;
}

int HexDigit(char16_t unit)
{
    if (unit >= u'0' && unit <= u'9')
        return unit - u'0';
    if (unit >= u'a' && unit <= u'f')
        return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F')
        return unit - u'A' + 10;
    // Any other unit counts as 0, so "#gg8000" still gives a colour, with red 0 and green 128.
    return 0;
}

// Every round moves p forward, so the loop ends: an unmatched unit is stepped over, and a matched
// name puts p on its '=', which the value reader consumes or the next round skips.
void ParseQuadAttributes(std::u16string_view text, std::size_t& p, TextFormatChange& record)
{
    while (p < text.size() && text[p] != u'>')
    {
        int matched = -1;
        for (std::size_t n = 0; n < kNames.size(); ++n)
        {
            const std::size_t end = p + kNames[n].size();
            if (NameAt(text, p, kNames[n]) && end < text.size() && text[end] == u'=')
            {
                matched = static_cast<int>(n);
                p = end;
                break;
            }
        }
        switch (matched)
        {
        case -1:
            ++p;
            break;
        case 2:
            record.color = ParseMarkupColor(ReadMarkupValue(text, p, true));
            // The flags add up in one record: a quad with both colour and size ends with 32 + 4 +
            // 8 = 44.
            record.flags |= TextFormatFlags::kColor;
            break;
        case 3:
            record.size = ParseMarkupInteger(ReadMarkupValue(text, p, true));
            record.flags |= TextFormatFlags::kSize;
            break;
        case 4:
            record.materialIndex = ParseMarkupInteger(ReadMarkupValue(text, p, true));
            record.flags |= TextFormatFlags::kMaterial;
            break;
        case 6:
            ParseMarkupFloat(ReadMarkupValue(text, p, true), record.quadX);
            break;
        case 7:
            ParseMarkupFloat(ReadMarkupValue(text, p, true), record.quadY);
            break;
        case 8:
            ParseMarkupFloat(ReadMarkupValue(text, p, true), record.quadWidth);
            break;
        case 9:
            ParseMarkupFloat(ReadMarkupValue(text, p, true), record.quadHeight);
            break;
        default:
            // "b", "i" and "quad" read nothing; the scan goes on from the '='.
            break;
        }
    }
}

// Keeps the flags of the open tags as a stack; a closing record must equal the innermost one.
// "<b><i></b></i>" fails at "</b>", where 2 is on top and not 1, and a tag left open fails at the
// end.
bool ValidateMarkupNesting(const std::vector<TextFormatChange>& records)
{
    std::vector<int> open;
    for (const TextFormatChange& record : records)
    {
        if ((record.flags & TextFormatFlags::kClosing) == 0)
        {
            open.push_back(record.flags);
            continue;
        }
        if (open.empty() || open.back() != (record.flags & ~TextFormatFlags::kClosing))
            return false;
        open.pop_back();
    }
    return open.empty();
}
} // namespace

ColorRGBA ParseMarkupColor(std::u16string_view value)
{
    constexpr ColorRGBA white{255, 255, 255, 255};
    if (!value.empty() && value[0] == u'#')
    {
        std::u16string digits(value);
        // The sizes count the '#'. Short forms double each digit, so "#f80" becomes "#ff8800".
        if (digits.size() == 4 || digits.size() == 5)
        {
            std::u16string doubled = u"#";
            for (std::size_t k = 1; k < digits.size(); ++k)
                doubled.append(2, digits[k]);
            digits = doubled;
        }
        if (digits.size() != 7 && digits.size() != 9)
            return white;
        const auto pair = [&](std::size_t k) {
            return static_cast<std::uint8_t>(HexDigit(digits[k]) * 16 + HexDigit(digits[k + 1]));
        };
        return {pair(1), pair(3), pair(5), digits.size() == 9 ? pair(7) : std::uint8_t{255}};
    }
    for (const NamedColor& named : kColorNames)
    {
        if (EqualsIgnoringCase(value, named.name))
            return named.color;
    }
    return white;
}

void ParseTextMarkup(std::u16string_view text, std::vector<TextFormatChange>& records)
{
    // Records already in the array before this call survive a failed check.
    const std::size_t first = records.size();
    std::size_t a = 0;
    while (a < text.size())
    {
        MarkupTag tag;
        if (!ParseMarkupTag(text, a, tag))
        {
            ++a;
            continue;
        }
        TextFormatChange record;
        record.start = static_cast<int>(a);
        // The names after "quad" have no flag. Their record is a bare closing one, which matches
        // no open tag, so a stray "<x>" makes the nesting check fail and turns the markup off.
        if (tag.kind <= kQuadKind)
            record.flags = (1 << tag.kind) | (tag.closing ? TextFormatFlags::kClosing : 0);
        else
            record.flags = TextFormatFlags::kClosing;

        std::size_t p = tag.position;
        if (!tag.closing)
        {
            switch (tag.kind)
            {
            case 2:
                record.color = ParseMarkupColor(ReadMarkupValue(text, p, false));
                break;
            case 3:
                record.size = ParseMarkupInteger(ReadMarkupValue(text, p, false));
                break;
            case 4:
                record.materialIndex = ParseMarkupInteger(ReadMarkupValue(text, p, false));
                break;
            case kQuadKind:
                ParseQuadAttributes(text, p, record);
                break;
            default:
                break;
            }
        }
        // A value or attribute list that runs to the end of the text ends the record there, never past it.
        if (p >= text.size())
            p = text.size() - 1;
        // Both ends count: "<size=20>" at unit 5 has its '>' at 13 and a length of 9.
        record.length = static_cast<int>(p - a + 1);
        records.push_back(record);
        // A quad needs no closing tag in the text. The partner takes the sprite's format off the
        // stack again and balances the nesting check; its length of 0 skips no further units.
        if (tag.kind == kQuadKind)
        {
            TextFormatChange partner = record;
            partner.flags |= TextFormatFlags::kClosing;
            partner.length = 0;
            records.push_back(partner);
        }
        a = p + 1;
    }

    const std::vector<TextFormatChange> added(records.begin() + static_cast<std::ptrdiff_t>(first), records.end());
    if (!ValidateMarkupNesting(added))
        records.resize(first);
}
