/*
 * Builds the engine's folder paths from what the system folder helpers answer, tests whether a
 * folder takes writes, and sets who may use the files the process makes. The path getters keep no
 * state. The mode functions share one remembered mask: MakeNewFilesPrivate stores it,
 * GetUsualFileModeMask reads it, and GiveUsualFileMode works from that answer. Nothing locks the
 * mask, so it has to be stored before other threads ask for it.
 */
#include "Core/Files/ApplicationPaths.h"

#include "Core/Files/FileSystem.h"
#include "Core/Files/PathName.h"
#include "Core/Files/SystemFolders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Empty until MakeNewFilesPrivate has run, which is how GetUsualFileModeMask knows to ask the
// system instead.
std::optional<mode_t> s_UsualFileModeMask;

// Turns both an unknown folder and one that cannot be made into the empty string.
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
    // The probe is the folder's own new file: whatever lies at its name (a left-over probe, a link, a pipe) goes
    // first, and a name that is still taken is no file that this test may write to.
    unlink(probe.c_str());
    const int descriptor = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return std::strerror(errno);
    constexpr char kProbeText[] = "probe\n";
    // The terminating zero is left out, so 6 bytes are written. The fsync brings out storage
    // errors that a write into the system's cache would not show yet.
    const bool isWritten =
        write(descriptor, kProbeText, sizeof(kProbeText) - 1) == sizeof(kProbeText) - 1 && fsync(descriptor) == 0;
    // Kept before close and unlink, either of which may overwrite errno.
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
    // Takes away the group and other bits and leaves the owner's: 0755 has 055 in common with
    // kShared and becomes 0700. A path that has none of them is not touched.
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
        // The link itself is examined, not its target, so a folder that is a link is passed over,
        // as is a missing one.
        const fs::file_status status = fs::symlink_status(folder, error);
        if (!fs::is_directory(status))
            continue;
        narrow(folder, status);
        // A file whose status cannot be read is skipped alone: increment sets `error` anew before
        // the loop tests it.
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

void MakeNewFilesPrivate()
{
    const mode_t usual = umask(S_IRWXG | S_IRWXO);
    // Only the first call stores the mask. A second umask would return the private 077, which is
    // not the usual one.
    if (!s_UsualFileModeMask)
        s_UsualFileModeMask = usual;
}

mode_t GetUsualFileModeMask()
{
    if (s_UsualFileModeMask)
        return *s_UsualFileModeMask;
    // Read from the system rather than by setting it, which another thread making a file would see.
    std::ifstream status("/proc/self/status");
    // The value follows the 6 characters of "Umask:" and is octal; strtoul skips the white space
    // before it, so 0022 gives 022. The fallback below is 022 as well.
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("Umask:"))
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    return S_IWGRP | S_IWOTH;
}

std::string GiveUsualFileMode(const std::string& path)
{
    // chmod does not apply the process's mask, so it is applied here: 0666 less 022 gives 0644.
    const mode_t mode = (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH) & ~GetUsualFileModeMask();
    return chmod(path.c_str(), mode) == 0 ? std::string() : std::strerror(errno);
}
