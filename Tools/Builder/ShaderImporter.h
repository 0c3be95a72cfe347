// Shader texts of the content: a file NAME.shader becomes a Shader asset named after the file, whose text is
// parsed at build time, so that a text with a mistake stops the build with its file and line. The script
// mapper of the settings lists every shader under the name its text gives it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class Document;
class Object;
class ScriptMapper;

inline constexpr std::string_view kShaderFileEnding = ".shader";

struct ImportedShader
{
    Document* document;
    std::filesystem::path file;
};

// Makes the asset of `file` in `document`, with its text not yet parsed.
Object& CreateShaderAsset(Document& document, const std::filesystem::path& file);

// Lists the shaders in `mapper`, parses each with the others to hand, records which shader documents each one
// refers to, and fails at the first error of a text.
void ImportShaders(const std::vector<ImportedShader>& shaders, ScriptMapper& mapper);
