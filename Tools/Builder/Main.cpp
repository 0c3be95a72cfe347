// Compiles a content folder into the player's data folder and its downloadable bundles. See docs/content.md.
#include "Assets/AssetClasses.h"
#include "Assets/Files/PathNamePersistentManager.h"
#include "Core/Process/RuntimeInitializers.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Messages/MessageHandler.h"
#include "Objects/ObjectClasses.h"
#include "Tools/Builder/BundleBuilder.h"
#include "Tools/Builder/DataBuilder.h"

#include <iostream>

namespace fs = std::filesystem;

namespace
{
// As much of the engine as it takes to make objects and run their transfers.
class EngineScope
{
public:
    EngineScope()
    {
        ExecuteRuntimeInitializations();
        RegisterObjectClasses();
        RegisterAssetClasses();
        RunClassRegistrations();
        InitializeManagerContext();
        RunClassInitialisers();
        ResolveAllMessageReceivers();
    }

    ~EngineScope()
    {
        RunClassCleanups();
        ExecuteRuntimeCleanups();
    }

    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;
};

void Build(const fs::path& contentFolder, const OutputFolder& data, const OutputFolder& bundles)
{
    const EngineScope engine;
    PathNamePersistentManager persistentManager;
    ContentLibrary content(contentFolder);

    OutputFile builtinResources{std::string(kBuiltinResourcesPath)};
    PlaceBuiltinResources(content, builtinResources);
    data.Write(fs::path(kBuiltinResourcesPath).filename(), builtinResources.Write());

    DataBuilder(content).WriteTo(data);
    for (const Document* bundle : content.GetDocuments({DocumentKind::Bundle}))
        BuildBundle(content, *bundle, bundles);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "Usage: Builder CONTENT_FOLDER DATA_FOLDER BUNDLE_FOLDER\n";
        return EXIT_FAILURE;
    }
    try
    {
        Build(argv[1], OutputFolder(argv[2]), OutputFolder(argv[3]));
        return EXIT_SUCCESS;
    }
    catch (const std::runtime_error& error)
    {
        std::cerr << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
