// Compiles a content folder into the player's data folder and its downloadable bundles; see docs/content.md. It needs
// the object model and no persistent manager, and leaves no objects behind. A mistake is thrown as a runtime error
// whose text is ready to be shown.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Shaders of another content folder that join the content under the names they have there, as the game's own shaders
// join the tests' data.
struct SharedShaders
{
    std::filesystem::path content;
    // Below `content`.
    std::vector<std::string> folders;
};

struct BuildFolders
{
    std::filesystem::path content;
    std::filesystem::path data;
    std::filesystem::path bundles;
    SharedShaders sharedShaders = {};
};

void BuildContent(const BuildFolders& folders);
