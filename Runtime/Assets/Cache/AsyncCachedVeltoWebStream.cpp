#include "Assets/Cache/AsyncCachedVeltoWebStream.h"

#include "Assets/Bundles/AssetBundleLoading.h"
#include "Assets/Cache/CachingManager.h"
#include "Assets/Files/PersistentManager.h"
#include "Core/Files/File.h"
#include "Core/Files/FileSystem.h"
#include "Core/Files/PathName.h"
#include "Core/Log/Console.h"
#include "Core/Text/Format.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>

void AsyncCachedVeltoWebStream::LoadOnLoadingThread()
{
    m_Error = LoadFromCache();
    m_Progress = 1.0f;
}

std::string AsyncCachedVeltoWebStream::LoadFromCache()
{
    // One cache throughout, though the current one may change meanwhile.
    const std::shared_ptr<Cache> cache = GetCachingManager().GetCurrentCache();
    const std::string folder = cache->GetPath(GetCacheFolderName(m_URL, m_Version), false);
    if (folder.empty())
        return "Cannot find cache folder for " + m_URL;
    const std::optional<BundleInfo> info = ReadBundleInfo(folder);
    if (!info)
        return "Could not read __info file.";
    m_FileNames = info->fileNames;
    // What the download wrote are regular files of the folder's own. Anything else in their place (a link, a device, a
    // named pipe) is no entry that can be read: it is dropped and downloaded again. A missing file fails its open.
    const auto isOwnFile = [&](const std::string& name) {
        std::error_code error;
        const std::filesystem::file_type type =
            std::filesystem::symlink_status(AppendPathName(folder, name), error).type();
        return type == std::filesystem::file_type::regular || type == std::filesystem::file_type::not_found;
    };
    if (!std::ranges::all_of(m_FileNames, isOwnFile))
    {
        PrintConsole("The cache entry %s holds what is no regular file: it is dropped and downloaded again\n",
                     folder.c_str());
        DeleteCacheFolderIfUnused(folder);
        return "Cannot load cached AssetBundle: a file of it is not a regular file.";
    }

    const std::int64_t now = GetCacheTime();
    WriteBundleInfo(folder, {now, m_FileNames, info->filesCRC});
    cache->TouchFolder(folder, now);

    const std::string error = CheckCRC(folder, info->filesCRC);
    return error.empty() ? OpenFiles(folder) : error;
}

// Against the CRC the caller expects, or else the one kept at download: bytes damaged on disk since then would
// otherwise load as they are at every start, and the entry would never be downloaded again.
std::string AsyncCachedVeltoWebStream::CheckCRC(const std::string& folder, std::optional<std::uint32_t> filesCRC) const
{
    const std::uint32_t expected = m_ExpectedCRC != 0 ? m_ExpectedCRC : filesCRC.value_or(0);
    if (m_ExpectedCRC == 0 && !filesCRC)
        return {};
    constexpr std::size_t kPieceSize = 65536;
    std::vector<std::uint8_t> piece(kPieceSize);
    uLong crc = 0;
    for (const std::string& name : m_FileNames)
    {
        File file;
        if (!file.Open(AppendPathName(folder, name), FileMode::Read))
            continue;
        while (const std::size_t size = file.Read(piece.data(), piece.size()))
            crc = crc32_z(crc, piece.data(), size);
    }
    if (crc == expected)
        return {};
    DeleteCacheFolderIfUnused(folder);
    return Format("CRC Mismatch. Expected %lx, got %lx. Will not load cached AssetBundle", uLong{expected}, crc);
}

std::string AsyncCachedVeltoWebStream::OpenFiles(const std::string& folder)
{
    PersistentManager& manager = GetPersistentManager();
    const ScopedLock lock(manager);
    m_FailedOnSameName = std::ranges::any_of(m_FileNames, [&](const auto& name) { return manager.IsFileOpen(name); });
    if (m_FailedOnSameName)
        return "Cannot load cached AssetBundle. A file of the same name is already loaded from another AssetBundle.";

    const auto open = [&](const auto& name) { return manager.OpenStreamFromFile(name, AppendPathName(folder, name)); };
    if (!std::ranges::all_of(m_FileNames, open))
    {
        // Files left open with no bundle to close them would hold their names, and every later load or download of
        // this bundle would be refused as one of the same name.
        for (const std::string& name : m_FileNames)
            manager.CloseStream(name);
        // Dropped, so that the request downloads it again in place of failing at every start.
        DeleteCacheFolderIfUnused(folder);
        return "Cannot load cached AssetBundle.";
    }
    m_Bundle.SetInstanceID(FindAssetBundleInFile(m_FileNames.front()));
    InstanceIDToObjectAnyThread(m_Bundle.GetInstanceID());
    return {};
}

void AsyncCachedVeltoWebStream::IntegrateOnMainThread()
{
    GetPersistentManager().IntegrateAllLoadedObjects();
    if (m_Error.empty())
    {
        if (GetAssetBundle() == nullptr)
        {
            m_Bundle = CreateObject<AssetBundle>();
            m_Bundle->ResetDefaults();
            m_Bundle->OnLoaded(LoadMode::FromLoadingThread);
        }
        m_Bundle->AttachCachedFiles({m_Version, m_FileNames});
        if (m_IsAbandoned)
            UnloadAssetBundleFiles(*m_Bundle, true);
    }
    MarkDone();
}
