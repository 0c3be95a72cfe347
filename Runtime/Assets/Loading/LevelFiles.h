// The names of the files that make up a level, on which the player and the content builder must agree.
#pragma once

#include <string>
#include <string_view>

inline constexpr std::string_view kStreamedLevelPrefix = "BuildPlayer-";

inline std::string GetSharedAssetsFileName(int levelIndex)
{
    return "sharedassets" + std::to_string(levelIndex) + ".assets";
}

// A level that arrives in a bundle.
inline std::string GetStreamedLevelFileName(std::string_view levelName)
{
    return std::string(kStreamedLevelPrefix).append(levelName);
}

inline std::string GetStreamedSharedAssetsFileName(std::string_view levelName)
{
    return GetStreamedLevelFileName(levelName) + ".sharedAssets";
}
