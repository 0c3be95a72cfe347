#include "Platform/FontFolders.h"

#include "Core/Files/ApplicationPaths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace
{
using Path = std::filesystem::path;

// The folder of the phone the game was made for; absent here, and listed for what may be put there.
constexpr const char* kDeviceFontFolder = "/System/Library/Fonts/Cache";
constexpr const char* kBundledFontFolder = "Fonts";
constexpr const char* kSystemFontFolders[] = {"/usr/share/fonts", "/usr/local/share/fonts"};

std::vector<std::string>& ChosenFolders()
{
    static std::vector<std::string> folders;
    return folders;
}

Path EnvironmentPath(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr ? Path(value) : Path();
}

// The folder itself, then the folders below it in byte order of their paths. Links to folders are not followed.
void AppendWithFoldersBelow(const Path& root, std::vector<std::string>& folders)
{
    folders.push_back(root.string());
    std::error_code error;
    if (!std::filesystem::is_directory(root, error))
        return;
    std::vector<std::string> below;
    for (auto entry = std::filesystem::recursive_directory_iterator(
             root, std::filesystem::directory_options::skip_permission_denied, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error))
    {
        if (entry->is_directory(error) && !entry->is_symlink(error))
            below.push_back(entry->path().string());
    }
    std::sort(below.begin(), below.end());
    folders.insert(folders.end(), below.begin(), below.end());
}

std::vector<std::string> DeviceFolders()
{
    std::vector<std::string> folders;
    AppendWithFoldersBelow(Path(GetAppDataPath()) / kBundledFontFolder, folders);
    folders.emplace_back(kDeviceFontFolder);
    for (const char* system : kSystemFontFolders)
        AppendWithFoldersBelow(system, folders);
    const Path home = EnvironmentPath("HOME");
    Path dataHome = EnvironmentPath("XDG_DATA_HOME");
    if (!dataHome.is_absolute() && home.is_absolute())
        dataHome = home / ".local/share";
    if (dataHome.is_absolute())
        AppendWithFoldersBelow(dataHome / "fonts", folders);
    if (home.is_absolute())
        AppendWithFoldersBelow(home / ".fonts", folders);
    return folders;
}
} // namespace

std::vector<std::string> GetFontFolders()
{
    if (!ChosenFolders().empty())
        return ChosenFolders();
    return DeviceFolders();
}

void SetFontFolders(std::vector<std::string> folders)
{
    ChosenFolders() = std::move(folders);
}
