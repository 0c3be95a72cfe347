#include "Core/Files/ApplicationPaths.h"

#include "Core/Files/FileSystem.h"
#include "Core/Files/PathName.h"
#include "Core/Files/SystemFolders.h"

namespace
{
std::string EnsureFolder(const std::string& path)
{
    return !path.empty() && CreateDirectoryRecursive(path) ? path : std::string();
}
} // namespace

std::string GetAppDataPath()
{
    return AppendPathName(GetBundlePath(), "Data");
}

std::string GetStreamingAssetsPath()
{
    return AppendPathName(GetAppDataPath(), "Raw");
}

std::string GetPersistentDataPath()
{
    return EnsureFolder(GetDocumentsDirectory());
}

std::string GetTemporaryCachePath()
{
    return EnsureFolder(GetCachesDirectory());
}
