// The process-wide names of tags and layers. They are empty until a TagManager is read or reset.
// The first registration of a name or a number wins; a later one is logged and ignored. A
// returned name is valid until the tables are next reset. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr std::int32_t kUndefinedTag = -1;
constexpr std::uint16_t kUntagged = 0;
constexpr std::uint16_t kRespawnTag = 1;
constexpr std::uint16_t kFinishTag = 2;
constexpr std::uint16_t kEditorOnlyTag = 3;
constexpr std::uint16_t kMainCameraTag = 5;
constexpr std::uint16_t kPlayerTag = 6;
constexpr std::uint16_t kGameControllerTag = 7;
constexpr std::uint16_t kFirstUserTag = 20000;
constexpr std::uint16_t kLastUserTag = 30000;

constexpr std::uint32_t kDefaultLayer = 0;
constexpr std::uint32_t kTransparentFXLayer = 1;
constexpr std::uint32_t kIgnoreRaycastLayer = 2;
constexpr std::uint32_t kWaterLayer = 4;
constexpr std::uint32_t kFirstUserLayer = 8;
constexpr std::uint32_t kLayerCount = 32;

// Forgets every name, then registers the built-in tags and layers.
void ResetTagAndLayerTables();

void RegisterTag(std::uint32_t tag, std::string_view name);
void RegisterLayer(std::uint32_t layer, std::string_view name);

// kUndefinedTag when no tag has the name.
std::int32_t TagStringToNumber(std::string_view name);

// Empty when the tag has no name.
const std::string& TagNumberToString(std::uint32_t tag);

// Empty when the layer has no name; a layer that does not exist is also logged as an error.
const std::string& LayerNumberToString(std::uint32_t layer);

// The names of the user tags in ascending number.
std::vector<std::string> GetUserTagNames();
