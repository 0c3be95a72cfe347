// Compiles a content folder into the player's data folder and its downloadable bundles; see docs/content.md. It needs
// the object model and no persistent manager, and leaves no objects behind. A mistake is thrown as a runtime error
// whose text is ready to be shown.
#pragma once

#include <filesystem>

struct BuildFolders
{
    std::filesystem::path content;
    std::filesystem::path data;
    std::filesystem::path bundles;
};

void BuildContent(const BuildFolders& folders);
