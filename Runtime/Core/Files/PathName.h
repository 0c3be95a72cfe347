// Text operations on paths, which are byte strings with "/" as the only separator. None touches the disk.
// The base folder is set on the main thread at start-up, before other threads read it; everything else serves any
// thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The folder that relative paths start from. Empty until set.
void SetBaseFolder(std::string_view path);
std::string GetBaseFolder();

bool IsAbsoluteFilePath(std::string_view path);
std::string MakeAbsolutePath(std::string_view path);

// Joins with one "/". If either side is empty the other is the result.
std::string AppendPathName(std::string_view first, std::string_view second);

// An extension is what follows the last "." of the last component.
std::string AppendPathNameExtension(std::string_view base, std::string_view extension);
std::string GetPathNameExtension(std::string_view path);
std::string DeletePathNameExtension(std::string_view path);

// What follows and what precedes the last "/". A path without one is all last component.
std::string GetLastPathNameComponent(std::string_view path);
std::string DeleteLastPathNameComponent(std::string_view path);

// The non-empty pieces between separators.
std::vector<std::string> FindSeparatedPathComponents(std::string_view text, char separator);

// Names that folder listings leave out.
bool IsHiddenOrTemporaryName(std::string_view name);
