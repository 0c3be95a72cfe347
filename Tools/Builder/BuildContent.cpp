#include "Tools/Builder/BuildContent.h"

#include "Assets/Files/PathNamePersistentManager.h"
#include "Core/Files/DataChecksums.h"
#include "Objects/Object.h"
#include "Tools/Builder/BundleBuilder.h"
#include "Tools/Builder/DataBuilder.h"

#include <vector>

namespace
{
struct MadeObjects
{
    ~MadeObjects()
    {
        for (Object* object : objects)
            DestroySingleObject(object);
    }

    std::vector<Object*> objects;
};
} // namespace

void BuildContent(const BuildFolders& folders)
{
    PathNamePersistentManager persistentManager;
    ContentLibrary content(folders.content, folders.sharedShaders);
    const OutputFolder data(folders.data);

    // What the builder makes itself outlives the files that place it.
    MadeObjects made;
    OutputFile builtinResources{std::string(kBuiltinResourcesPath)};
    made.objects = PlaceBuiltinResources(content, builtinResources);
    data.Write(std::filesystem::path(kBuiltinResourcesPath).filename(), builtinResources.Write());

    DataBuilder(content).WriteTo(data);
    const OutputFolder bundles(folders.bundles);
    for (const Document* bundle : content.GetDocuments({DocumentKind::Bundle}))
        BuildBundle(content, *bundle, bundles);
    BuildPlayerBundle(bundles);

    // Last, over what the data folder now holds: the assemblies that the build put there and the files written above.
    std::string unreadable;
    const std::string checksums = DataChecksums::Describe(folders.data, folders.bundles, unreadable);
    if (!unreadable.empty())
        throw BuildError(unreadable + ": could not be read to list its checksum");
    data.Write(kDataChecksumsFileName, Bytes(checksums.begin(), checksums.end()));
}
