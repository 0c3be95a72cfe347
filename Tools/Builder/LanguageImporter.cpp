/*
 * Checks a language file line by line and stores its text unchanged in a TextAsset.
 * CreateLanguageAsset reads the whole file, CheckLines cuts it into lines, and CheckLine throws a
 * BuildError at the first bad one. The asset is created only after the check, so a rejected file
 * adds nothing to the document.
 */
#include "Tools/Builder/LanguageImporter.h"

#include "Assets/Resources/TextAsset.h"
#include "Tools/Builder/Document.h"
#include "Tools/Builder/SourceNode.h"

#include <fstream>
#include <iterator>

namespace
{
constexpr std::string_view kCommentPrefix = "//";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

[[noreturn]] void FailAt(const std::filesystem::path& file, int line, const std::string& problem)
{
    throw BuildError(file.native() + ':' + std::to_string(line) + ": " + problem);
}

bool IsBlank(std::string_view text)
{
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

// Whole sequences only, no overlong forms, nothing above U+10FFFF.
bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Lead bytes 0xC0 and 0xC1 could only start overlong forms, and those from 0xF5 up would
        // lie above U+10FFFF. They get length 0, as do stray continuation bytes.
        const std::size_t length = lead < 0x80                   ? 1
                                   : lead >= 0xC2 && lead < 0xE0 ? 2
                                   : lead >= 0xE0 && lead < 0xF0 ? 3
                                   : lead >= 0xF0 && lead < 0xF5 ? 4
                                                                 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
        {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        // Some leads are valid only with part of the second-byte range: 0xE0 0x80 would be
        // overlong, and 0xF4 0x90 would be U+110000.
        const auto second = static_cast<unsigned char>(length > 1 ? text[i + 1] : 0);
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90))
            return false;
        i += length;
    }
    return true;
}

void CheckLine(const std::filesystem::path& file, int number, std::string_view line)
{
    if (!IsUtf8(line))
        FailAt(file, number, "the line is no UTF-8 text");
    // The prefix counts only in the first column; an indented "//" line is checked as a key and
    // text.
    if (IsBlank(line) || line.starts_with(kCommentPrefix))
        return;
    // The first "=" divides the line, so the text may hold more of them: "a = b = c" has the key
    // "a".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        FailAt(file, number, "expected \"key = text\"");
    if (IsBlank(line.substr(0, equals)) || IsBlank(line.substr(equals + 1)))
        FailAt(file, number, "expected a key before \"=\" and a text after it");
}

// Lines end at a line feed or a carriage return, as the game reads them.
void CheckLines(const std::filesystem::path& file, std::string_view text)
{
    // Only the view is shortened; the asset keeps the mark. Left in, it would hide a "//" at the
    // start of the first line.
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    int number = 1;
    std::size_t start = 0;
    // Runs one step past the end so that a last line without a line break is checked too.
    for (std::size_t i = 0; i <= text.size(); ++i)
    {
        if (i < text.size() && text[i] != '\n' && text[i] != '\r')
            continue;
        CheckLine(file, number, text.substr(start, i - start));
        // Only line feeds count. "\r\n" yields the line and then an empty one under the same
        // number, which passes as blank.
        if (i < text.size() && text[i] == '\n')
            ++number;
        start = i + 1;
    }
}
} // namespace

Object& CreateLanguageAsset(Document& document, const std::filesystem::path& file, const std::string& name)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw BuildError(file.native() + ": cannot be read");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    CheckLines(file, text);
    auto& asset = static_cast<TextAsset&>(document.Create(ClassID::TextAsset));
    asset.SetName(name);
    asset.SetScript(std::move(text));
    return asset;
}
