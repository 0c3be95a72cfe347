#include "Tools/Builder/BuildContent.h"

#include "Assets/Files/PathNamePersistentManager.h"
#include "Tools/Builder/BundleBuilder.h"
#include "Tools/Builder/DataBuilder.h"

void BuildContent(const BuildFolders& folders)
{
    PathNamePersistentManager persistentManager;
    ContentLibrary content(folders.content);
    const OutputFolder data(folders.data);

    OutputFile builtinResources{std::string(kBuiltinResourcesPath)};
    PlaceBuiltinResources(content, builtinResources);
    data.Write(std::filesystem::path(kBuiltinResourcesPath).filename(), builtinResources.Write());

    DataBuilder(content).WriteTo(data);
    for (const Document* bundle : content.GetDocuments({DocumentKind::Bundle}))
        BuildBundle(content, *bundle, OutputFolder(folders.bundles));
}
