/*
 * Works out where a damaged file can go and renames it there. SetDamagedFileAside takes its target
 * from FindFreeDamagedPath, which tries names until IsAnythingAt finds one vacant.
 */
#include "Platform/DamagedFile.h"

#include "Core/Log/Log.h"

#include <filesystem>

bool IsAnythingAt(const std::string& path)
{
    // Only a definite not_found counts as vacant. Any other failure to read the status counts as
    // taken, so a name that cannot be examined is never chosen.
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

std::string FindFreeDamagedPath(const std::string& path)
{
    std::string asidePath = path + ".damaged";
    for (int number = 2; IsAnythingAt(asidePath); ++number)
        asidePath = path + ".damaged" + std::to_string(number);
    return asidePath;
}

bool SetDamagedFileAside(const std::string& path, std::string_view what, std::string_view fault)
{
    const std::string asidePath = FindFreeDamagedPath(path);
    std::error_code error;
    std::filesystem::rename(path, asidePath, error);
    if (error)
    {
        LogError("The " + std::string(what) + " " + path + " " + std::string(fault) +
                 "; it could not be set aside: " + error.message());
        return false;
    }
    LogWarning("The " + std::string(what) + " " + path + " " + std::string(fault) + "; it is kept as " + asidePath);
    return true;
}
