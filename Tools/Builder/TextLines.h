// A text file of the builder's own line formats (scores and charts), split into lines of words. A `#` that begins a
// word starts a comment that runs to the end of its line. A mistake is reported with the file and the line.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct TextLine
{
    std::string file;
    int number = 0;
    std::vector<std::string> words;

    [[noreturn]] void Fail(const std::string& message) const;
    // The number in `word`: a decimal such as 2.5, or a fraction such as 3/2. Fails on anything else.
    double ParseNumber(const std::string& word, std::string_view what) const;
    int ParseInteger(const std::string& word, std::string_view what, int lowest, int highest) const;
};

// The lines that hold words, in order. Fails when the file cannot be read.
std::vector<TextLine> ReadTextLines(const std::filesystem::path& file);
std::vector<TextLine> SplitTextLines(std::string_view text, const std::string& fileName);
