/*
 * Works out the user's folders from the environment at each call, and the executable's path once.
 * A non-empty VELTO_HOME wins, and the folders lie directly below it. Otherwise the XDG variable,
 * or else HOME with a default, gives the root, and the executable's name goes in between to keep
 * applications apart. Nothing is created here.
 */
#include "Core/Files/SystemFolders.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace
{
using Path = std::filesystem::path;

struct XdgFolder
{
    const char* variable;
    const char* defaultBelowHome;
};

constexpr XdgFolder kDataHome = {"XDG_DATA_HOME", ".local/share"};
constexpr XdgFolder kCacheHome = {"XDG_CACHE_HOME", ".cache"};
constexpr XdgFolder kConfigHome = {"XDG_CONFIG_HOME", ".config"};

const Path& GetExecutablePath()
{
    // Only the first call reads the link. If that fails, the path stays empty for the life of the
    // process.
    std::error_code error;
    static const Path s_Path = std::filesystem::read_symlink("/proc/self/exe", error);
    return s_Path;
}

Path GetEnvironmentPath(const char* variable)
{
    const char* value = std::getenv(variable);
    // An unset variable and an empty one look the same to callers.
    return value ? value : "";
}

// The XDG rules say to ignore a relative path.
Path Locate(const XdgFolder& folder)
{
    if (const Path path = GetEnvironmentPath(folder.variable); path.is_absolute())
        return path;
    // HOME must be absolute too; failing that, the empty path makes GetUserFolder answer with an
    // empty string.
    if (const Path home = GetEnvironmentPath("HOME"); home.is_absolute())
        return home / folder.defaultBelowHome;
    return {};
}

std::string GetUserFolder(const XdgFolder& xdgFolder, const char* name)
{
    std::error_code error;
    // Unlike the XDG variables, a relative value is accepted here and resolved against the current
    // directory.
    if (const Path home = GetEnvironmentPath("VELTO_HOME"); !home.empty())
        return std::filesystem::absolute(home / name, error);
    if (const Path root = Locate(xdgFolder); !root.empty())
        return root / GetExecutablePath().filename() / name;
    return {};
}
} // namespace

std::string GetBundlePath()
{
    return GetExecutablePath().parent_path();
}

std::string GetDocumentsDirectory()
{
    return GetUserFolder(kDataHome, "Documents");
}

std::string GetLibraryDirectory()
{
    return GetUserFolder(kDataHome, "Library");
}

std::string GetCachesDirectory()
{
    return GetUserFolder(kCacheHome, "Caches");
}

std::string GetPreferencesDirectory()
{
    return GetUserFolder(kConfigHome, "Preferences");
}

std::vector<std::string> GetPrivateUserFolders()
{
    std::vector<std::string> folders;
    const bool isHomeNamed = !GetEnvironmentPath("VELTO_HOME").empty();
    for (const std::string& folder :
         {GetPreferencesDirectory(), GetDocumentsDirectory(), GetLibraryDirectory(), GetCachesDirectory()})
    {
        if (folder.empty())
            continue;
        // The parent is the folder named after the executable. Below VELTO_HOME the parent would
        // be the caller's own folder, so it is left out.
        if (!isHomeNamed)
            folders.push_back(Path(folder).parent_path());
        folders.push_back(folder);
    }
    // Parents before their children; the data folders share one application folder.
    std::sort(folders.begin(), folders.end());
    // unique drops only equal neighbours, so it relies on the sort. With the XDG defaults eight
    // paths go in and seven remain, because Documents and Library have the same parent.
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    return folders;
}
