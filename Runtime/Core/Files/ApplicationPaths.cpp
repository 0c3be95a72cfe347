#include "Core/Files/ApplicationPaths.h"

#include "Core/Files/FileSystem.h"
#include "Core/Files/PathName.h"
#include "Core/Files/SystemFolders.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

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

std::string FindFolderWriteFault(const std::string& path)
{
    if (path.empty())
        return "no user folder is known";
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error)
        return error.message();
    const std::string probe = AppendPathName(path, ".write-probe");
    const int descriptor = open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return std::strerror(errno);
    constexpr char kProbeText[] = "probe\n";
    const bool isWritten =
        write(descriptor, kProbeText, sizeof(kProbeText) - 1) == sizeof(kProbeText) - 1 && fsync(descriptor) == 0;
    const int writeError = errno;
    close(descriptor);
    unlink(probe.c_str());
    return isWritten ? std::string() : std::strerror(writeError);
}

std::vector<std::string> MakeUserFoldersPrivate()
{
    namespace fs = std::filesystem;
    constexpr fs::perms kShared = fs::perms::group_all | fs::perms::others_all;
    std::vector<std::string> faults;
    const auto narrow = [&faults](const fs::path& path, const fs::file_status& status) {
        if ((status.permissions() & kShared) == fs::perms::none)
            return;
        std::error_code error;
        fs::permissions(path, kShared, fs::perm_options::remove | fs::perm_options::nofollow, error);
        if (error)
            faults.push_back(path.string() + " (" + error.message() + ")");
    };
    for (const std::string& folder : GetPrivateUserFolders())
    {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(folder, error);
        if (!fs::is_directory(status))
            continue;
        narrow(folder, status);
        for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
             entry.increment(error))
        {
            const fs::file_status fileStatus = entry->symlink_status(error);
            if (!error && fs::is_regular_file(fileStatus))
                narrow(entry->path(), fileStatus);
        }
    }
    return faults;
}
