/*
 * Sets up, in the constructor, a temporary home folder and the engine parts that fuzz targets
 * share, then gives targets paths in that folder and checks on what was written there. ForgetFile
 * is static and does not start the engine, so a persistent manager must exist before it is called.
 * A failed check prints its message and aborts.
 */
#include "Tests/Fuzz/FuzzEngine.h"

#include "Assets/AssetClasses.h"
#include "Assets/Bundles/AssetBundleLoading.h"
#include "Assets/Cache/CacheFiles.h"
#include "Assets/Files/PathNamePersistentManager.h"
#include "Core/Files/FileSystem.h"
#include "Core/Files/PathName.h"
#include "Core/Memory/MemoryManager.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/ObjectModel.h"
#include "Objects/ObjectStorage.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

FuzzEngine& FuzzEngine::Get()
{
    static FuzzEngine s_Engine;
    return s_Engine;
}

FuzzEngine::FuzzEngine()
{
    // mkdtemp replaces the X's in place, so the name has to be a mutable string.
    std::string home = (std::filesystem::temp_directory_path() / "velto-fuzz-XXXXXX").string();
    if (mkdtemp(home.data()) == nullptr)
        FailFuzzCheck("Could not make a home folder");
    m_Home = home;
    setenv("VELTO_HOME", m_Home.c_str(), 1);

    MemoryManager::ThreadInitialize();
    InitializeObjectModel(RegisterAssetClasses);
    SetBaseFolder(Path("Data"));
    CreateDirectoryRecursive(Path("Data"));
    // It must outlive every object, so it is never destroyed.
    new PathNamePersistentManager();
}

FuzzEngine::~FuzzEngine()
{
    // Runs at a normal exit; abort() skips static destructors, so a failed check leaves the folder
    // on disk.
    DeleteFileOrDirectory(m_Home);
}

std::string FuzzEngine::Path(std::string_view name) const
{
    return AppendPathName(m_Home, name);
}

void FuzzEngine::ForgetFile(std::string_view path)
{
    GetPersistentManager().CloseStream(path);
    UnloadFileObjects(path);
}

void FuzzEngine::ExpectNothingOutsideTheCache() const
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Home))
    {
        const std::string path = entry.path().string();
        // The second test lets through the folders that lead down to the cache root, which the
        // walk also visits.
        const bool isInCache = path.starts_with(GetCachingRoot()) || GetCachingRoot().starts_with(path);
        const bool isInData = path.starts_with(Path("Data"));
        if (!isInCache && !isInData)
            FailFuzzCheck("Written outside the cache: " + path);
    }
}

std::vector<std::span<const std::uint8_t>> CutIntoSlices(std::span<const std::uint8_t> data)
{
    std::vector<std::span<const std::uint8_t>> slices;
    // 300 bytes start with 1 + 300 % 251 = 50, then 50 * 7 + 1 = 351 is cut to the 250 left. Empty
    // data gives no slices.
    for (std::size_t size = 1 + data.size() % 251; !data.empty(); size = size * 7 % 200'003 + 1)
    {
        slices.push_back(data.first(std::min(size, data.size())));
        data = data.subspan(slices.back().size());
    }
    return slices;
}

void FailFuzzCheck(const std::string& message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    std::abort();
}
