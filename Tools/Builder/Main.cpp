#include "Core/Memory/MemoryManager.h"
#include "Objects/ObjectModel.h"
#include "Scripting/ScriptingClasses.h"
#include "Tools/Builder/BuildContent.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "Usage: Builder CONTENT_FOLDER DATA_FOLDER BUNDLE_FOLDER\n";
        return EXIT_FAILURE;
    }

    int exitCode = EXIT_SUCCESS;
    MemoryManager::ThreadInitialize();
    InitializeObjectModel(RegisterScriptingClasses);
    try
    {
        BuildContent({.content = argv[1], .data = argv[2], .bundles = argv[3]});
    }
    catch (const std::runtime_error& error)
    {
        std::cerr << error.what() << '\n';
        exitCode = EXIT_FAILURE;
    }
    CleanupObjectModel();
    MemoryManager::ThreadCleanup();
    return exitCode;
}
