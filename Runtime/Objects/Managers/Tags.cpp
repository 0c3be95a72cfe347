#include "Objects/Managers/Tags.h"

#include "Core/Log/Log.h"
#include "Core/Process/RuntimeInitializers.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Object.h"

#include <array>
#include <map>

namespace
{
struct NameTables
{
    std::map<std::string, std::uint32_t, std::less<>> tagByName;
    std::map<std::uint32_t, std::string> nameByTag;
    std::map<std::string, std::uint32_t, std::less<>> layerByName;
    std::array<std::string, kLayerCount> layerNames;
};

struct BuiltInName
{
    std::uint32_t number;
    std::string_view name;
};

constexpr BuiltInName kBuiltInTags[] = {
    {kUntagged, "Untagged"},        {kRespawnTag, "Respawn"},       {kFinishTag, "Finish"},
    {kEditorOnlyTag, "EditorOnly"}, {kMainCameraTag, "MainCamera"}, {kGameControllerTag, "GameController"},
    {kPlayerTag, "Player"},
};

constexpr BuiltInName kBuiltInLayers[] = {
    {kDefaultLayer, "Default"},
    {kTransparentFXLayer, "TransparentFX"},
    {kIgnoreRaycastLayer, "Ignore Raycast"},
    {kWaterLayer, "Water"},
};

const std::string kNoName;
NameTables s_Tables;

void ClearTables()
{
    s_Tables = {};
}

const RuntimeInitializer s_Initializer(nullptr, ClearTables);

void LogDuplicate(const std::string& kind, std::string_view name)
{
    const Object* manager = GetManagerPtrFromContext(ManagerSlot::TagManager);
    LogInfo("Default GameObject " + kind + ": " + std::string(name) + " already registered",
            manager != nullptr ? manager->GetInstanceID() : kNoInstanceID);
}

bool CheckLayer(std::uint32_t layer)
{
    if (layer >= kLayerCount)
        LogError("Layer index out of bounds");
    return layer < kLayerCount;
}
} // namespace

void ResetTagAndLayerTables()
{
    ClearTables();
    for (const auto& [tag, name] : kBuiltInTags)
        RegisterTag(tag, name);
    for (const auto& [layer, name] : kBuiltInLayers)
        RegisterLayer(layer, name);
}

void RegisterTag(std::uint32_t tag, std::string_view name)
{
    if (!s_Tables.tagByName.emplace(name, tag).second && !name.empty())
        LogDuplicate("Tag", name);
    if (!s_Tables.nameByTag.emplace(tag, name).second)
        LogDuplicate("Tag for name", name);
}

void RegisterLayer(std::uint32_t layer, std::string_view name)
{
    if (!CheckLayer(layer))
        return;

    if (!s_Tables.layerByName.emplace(name, layer).second && !name.empty())
        LogDuplicate("BitMask", name);

    if (s_Tables.layerNames[layer].empty())
        s_Tables.layerNames[layer] = name;
    else
        LogDuplicate("BitMask for name", name);
}

std::int32_t TagStringToNumber(std::string_view name)
{
    const auto found = s_Tables.tagByName.find(name);
    return found != s_Tables.tagByName.end() ? static_cast<std::int32_t>(found->second) : kUndefinedTag;
}

const std::string& TagNumberToString(std::uint32_t tag)
{
    const auto found = s_Tables.nameByTag.find(tag);
    return found != s_Tables.nameByTag.end() ? found->second : kNoName;
}

const std::string& LayerNumberToString(std::uint32_t layer)
{
    return CheckLayer(layer) ? s_Tables.layerNames[layer] : kNoName;
}

std::vector<std::string> GetUserTagNames()
{
    std::vector<std::string> names;
    for (const auto& [tag, name] : s_Tables.nameByTag)
    {
        if (tag >= kFirstUserTag && tag <= kLastUserTag)
            names.push_back(name);
    }
    return names;
}
