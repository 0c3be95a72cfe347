// Language files of the content: a file NAME.language holds one text a line, as "key = text", with empty lines and
// lines that begin with "//" between them. It becomes a TextAsset named after the file (without the ending) whose
// bytes are the file's, so that the game reads it as it stands. A line of another form, or bytes that are no UTF-8,
// stop the build with the file and line.
#pragma once

#include <filesystem>
#include <string>

class Document;
class Object;

inline constexpr std::string_view kLanguageFileEnding = ".language";

Object& CreateLanguageAsset(Document& document, const std::filesystem::path& file, const std::string& name);
