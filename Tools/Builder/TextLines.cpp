/*
 * Splits text into numbered lines of words and turns single words into checked numbers. Reading a
 * file loads it whole and hands it to the same splitter that takes text directly. Each line
 * carries its file name and number, so the parsing methods can report a bad word without help from
 * the caller.
 */
#include "Tools/Builder/TextLines.h"

#include "Tools/Builder/SourceNode.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace
{
bool ParseDecimal(std::string_view text, double& value)
{
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // The whole word must be used up, so "2.5x" fails. The last test is needed because from_chars
    // also accepts "inf" and "nan".
    return error == std::errc() && last == end && std::isfinite(value);
}
} // namespace

void TextLine::Fail(const std::string& message) const
{
    throw BuildError(file + ':' + std::to_string(number) + ": " + message);
}

double TextLine::ParseNumber(const std::string& word, std::string_view what) const
{
    const std::size_t slash = word.find('/');
    double value = 0;
    if (slash == std::string::npos)
    {
        if (ParseDecimal(word, value))
            return value;
    }
    else
    {
        double numerator = 0;
        double denominator = 0;
        // "3/2" gives 1.5. An empty side, a second slash, or a denominator of zero or less falls
        // through to the failure below.
        if (ParseDecimal(std::string_view(word).substr(0, slash), numerator) &&
            ParseDecimal(std::string_view(word).substr(slash + 1), denominator) && denominator > 0)
            return numerator / denominator;
    }
    Fail("expected " + std::string(what) + ", not \"" + word + '"');
}

int TextLine::ParseInteger(const std::string& word, std::string_view what, int lowest, int highest) const
{
    int value = 0;
    const char* end = word.data() + word.size();
    const auto [last, error] = std::from_chars(word.data(), end, value);
    // A value too large for an int sets the error and gets the same message as one outside the
    // range.
    if (error != std::errc() || last != end || value < lowest || value > highest)
        Fail("expected " + std::string(what) + " from " + std::to_string(lowest) + " to " + std::to_string(highest) +
             ", not \"" + word + '"');
    return value;
}

std::vector<TextLine> SplitTextLines(std::string_view text, const std::string& fileName)
{
    std::vector<TextLine> lines;
    std::istringstream in{std::string(text)};
    std::string line;
    // Blank and comment lines are counted too, though they are not returned, so the numbers match
    // the file.
    for (int number = 1; std::getline(in, line); ++number)
    {
        TextLine parsed{fileName, number, {}};
        // Words end at any white space, which also drops the carriage return of a line ending in
        // CR LF.
        std::istringstream words(line);
        for (std::string word; words >> word;)
        {
            // Only a word's first character counts: "C#4" stays a word, while "#4" ends the line.
            if (word.starts_with('#'))
                break;
            parsed.words.push_back(word);
        }
        if (!parsed.words.empty())
            lines.push_back(std::move(parsed));
    }
    return lines;
}

std::vector<TextLine> ReadTextLines(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw BuildError(file.string() + ": the file cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return SplitTextLines(text.str(), file.string());
}
