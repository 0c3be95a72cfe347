/*
 * Runs a content build from the command line. Memory, scripting and the object model are set up in
 * that order and taken down in reverse. A std::runtime_error from the build is printed and becomes
 * a failing exit code.
 */
#include "Core/Files/PathName.h"
#include "Core/Memory/MemoryManager.h"
#include "Objects/ObjectModel.h"
#include "Player/EngineClasses.h"
#include "Player/ScriptingStartup.h"
#include "Tools/Builder/BuildContent.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "Usage: Builder CONTENT_FOLDER DATA_FOLDER BUNDLE_FOLDER\n";
        return EXIT_FAILURE;
    }

    // Kept in a variable so that a failed build still passes through the cleanup below.
    int exitCode = EXIT_SUCCESS;
    MemoryManager::ThreadInitialize();
    // The scripts run from the data folder's assemblies, which the build puts there first.
    SetBaseFolder(argv[2]);
    const bool hasScripts = InitializeScripting(argv[2]);
    InitializeObjectModel(RegisterEngineClasses);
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
    // Scripting is cleaned up only if it started.
    if (hasScripts)
        CleanupScripting();
    MemoryManager::ThreadCleanup();
    return exitCode;
}
