/*
 * Transfers the tag and layer names, which live in tables outside the manager. One Transfer serves
 * both directions: it copies the tables into local lists, passes those to the transfer and, when
 * reading, rebuilds the tables from them.
 */
#include "Objects/Managers/TagManager.h"

#include "Objects/Managers/Tags.h"
#include "Objects/Transfer/Transfers.h"

#include <array>
#include <span>

namespace
{
using LayerNames = std::array<std::string, kLayerCount>;

// The stored list always ends in an empty name.
std::vector<std::string> GetTagsToStore()
{
    std::vector<std::string> tags = GetUserTagNames();
    // An empty list becomes one empty name and {"A"} becomes {"A", ""}, while {"A", ""} stays as
    // it is.
    if (tags.empty() || !tags.back().empty())
        tags.emplace_back();
    return tags;
}

// The stored names of the built-in layers are not used.
void RegisterStoredNames(std::span<const std::string> tags, const LayerNames& layers)
{
    ResetTagAndLayerTables();
    // The position in the list decides the tag number: the third name gets kFirstUserTag + 2.
    for (std::uint32_t index = 0; index < tags.size(); ++index)
        RegisterTag(kFirstUserTag + index, tags[index]);
    for (std::uint32_t layer = kFirstUserLayer; layer < kLayerCount; ++layer)
        RegisterLayer(layer, layers[layer]);
}
} // namespace

template <class TransferFunction>
void TagManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);

    std::vector<std::string> tags = GetTagsToStore();
    transfer.Transfer(tags, "tags", kMetaScriptField);

    LayerNames layers;
    for (std::uint32_t layer = 0; layer < kLayerCount; ++layer)
    {
        const bool isBuiltIn = layer < kFirstUserLayer;
        // The number is the layer's own index and does not restart, so the first user field is
        // "User Layer " followed by kFirstUserLayer.
        const std::string field = (isBuiltIn ? "Builtin Layer " : "User Layer ") + std::to_string(layer);
        layers[layer] = LayerNumberToString(layer);
        transfer.Transfer(layers[layer], field.c_str(), isBuiltIn ? kMetaNotEditable : kNoMetaFlags);
    }

    // When writing, the local lists are mere copies, and the tables stay untouched.
    if constexpr (TransferFunction::IsReading())
        RegisterStoredNames(tags, layers);
}

INSTANTIATE_OBJECT_TRANSFER(TagManager);

void TagManager::ResetDefaults()
{
    Super::ResetDefaults();
    ResetTagAndLayerTables();
}
