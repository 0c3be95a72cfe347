// Reads an "__info" text as a cached bundle's and as the cache's own, then loads the bundle it describes. Whatever
// names it lists, nothing outside the bundle's folder may be opened, and a refusal must leave no file open.
#include "Assets/Cache/CacheFiles.h"
#include "Assets/Cache/CachingManager.h"
#include "Assets/Files/PersistentManager.h"
#include "Assets/Loading/PreloadManager.h"
#include "Core/Files/FileSystem.h"
#include "Core/Files/PathName.h"
#include "Objects/Lifetime/Destruction.h"
#include "Tests/Fuzz/FuzzEngine.h"

namespace
{
constexpr std::string_view kURL = "http://fuzz.test/fuzzed.bundle";

void LoadCachedBundle(const BundleInfo& info)
{
    for (const std::string& name : info.fileNames)
    {
        if (DeleteLastPathNameComponent(AppendPathName("folder", name)) != "folder")
            FailFuzzCheck("A listed name leaves the bundle's folder: " + name);
    }
    const auto operation = GetCachingManager().LoadCached(kURL, 0, 0);
    GetPreloadManager().WaitForAllOperations();
    for (const std::string& name : info.fileNames)
        FuzzEngine::ForgetFile(name);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzEngine::Get();
    const std::string folder = GetCachingManager().GetBundleFolder(kURL, 0);
    CreateDirectoryRecursive(folder);
    if (!WriteBytesToFile(data, size, AppendPathName(folder, kCacheInfoFileName)))
        FailFuzzCheck("Could not write the file");

    ReadCacheInfo(folder);
    if (const std::optional<BundleInfo> info = ReadBundleInfo(folder))
        LoadCachedBundle(*info);
    DeleteFileOrDirectory(folder);
    FuzzEngine::Get().ExpectNothingOutsideTheCache();
    DestroyAllObjects();
    return 0;
}
