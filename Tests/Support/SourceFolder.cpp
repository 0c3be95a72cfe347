/*
 * Reads project files below VELTO_SOURCE_FOLDER, a macro defined outside this code, in binary
 * mode, so bytes arrive unconverted.
 */
#include "Tests/Support/SourceFolder.h"

#include <fstream>
#include <iterator>

std::filesystem::path GetSourceFolder()
{
    return VELTO_SOURCE_FOLDER;
}

std::string ReadSourceFile(const std::filesystem::path& relative)
{
    std::ifstream in(GetSourceFolder() / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
