// The folder of the project's sources, for tests that read a real file of the content, such as a shader text.
#pragma once

#include <filesystem>
#include <string>

std::filesystem::path GetSourceFolder();
// The whole text of a file below the source folder; empty when it cannot be read.
std::string ReadSourceFile(const std::filesystem::path& relative);
