// What bundles from memory and from the cache share: checking that they fit this build, and closing them again.
// Main thread only, unless noted.
#pragma once

#include "Assets/Bundles/AssetBundle.h"
#include "Assets/Files/SerializedFileMetadata.h"

#include <optional>
#include <string>

// What the check asks of the scripts, which live in a higher layer: the script of a bundle's record, as its stored
// field-layout hash and its class name with the namespace, when one is known. The scripting layer installs the lookup
// while its classes are registered; without one no record is checked.
struct BundleScriptLayout
{
    std::uint32_t hash = 0;
    std::string fullClassName;
};
using BundleScriptLookup = std::optional<BundleScriptLayout> (*)(const AssetBundleScriptInfo& record);
void SetBundleScriptLookup(BundleScriptLookup lookup);

// The instance ID of the table of contents in a bundle's first file, which is open; none if it has none. Any thread.
InstanceID FindAssetBundleInFile(std::string_view fileName);

// "The asset bundle 'name' " and the reason.
std::string DescribeBundleRefusal(std::string_view name, std::string_view reason);

// Writes the reason for a refusal to `error`.
bool CheckAssetBundleCompatibility(const AssetBundle& bundle, std::string_view name, std::string& error);

// Closes the bundle's files and destroys it. The objects loaded from them are destroyed too, or stay without a file.
void UnloadAssetBundleFiles(AssetBundle& bundle, bool unloadAllLoadedObjects);

// Destroys every loaded object of one file and forgets the file's instance IDs.
void UnloadFileObjects(std::string_view path);
