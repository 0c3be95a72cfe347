// The names of the files that make up a level, on which the player and the content builder must agree.
#pragma once

#include <string>
#include <string_view>

inline constexpr std::string_view kStreamedLevelPrefix = "BuildPlayer-";
// The file of everything that scripts may load by name.
inline constexpr std::string_view kResourcesFileName = "resources.assets";

inline std::string GetSharedAssetsFileName(int levelIndex)
{
    return "sharedassets" + std::to_string(levelIndex) + ".assets";
}

// A level that arrives in a bundle.
inline std::string GetStreamedLevelFileName(std::string_view levelName)
{
    return std::string(kStreamedLevelPrefix).append(levelName);
}

// The level's name for the file name of a level from a bundle; empty for any other file name.
inline std::string GetStreamedLevelName(std::string_view fileName)
{
    return fileName.starts_with(kStreamedLevelPrefix) ? std::string(fileName.substr(kStreamedLevelPrefix.size()))
                                                      : std::string();
}

inline std::string GetStreamedSharedAssetsFileName(std::string_view levelName)
{
    return GetStreamedLevelFileName(levelName) + ".sharedAssets";
}
