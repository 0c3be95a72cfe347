// Builds one bundle: named assets, or a scene that can be loaded by name once the bundle is open. A bundle carries
// its own copy of everything it needs except the built-in assets, so no data file may be placed meanwhile.
#pragma once

#include "Tools/Builder/ContentLibrary.h"
#include "Tools/Builder/OutputFolder.h"

#include <string_view>

// Beside the bundles: the key of the enciphered ones (see BundleCipher.h). The server never serves it.
constexpr std::string_view kBundleKeyFileName = "bundle-key.txt";
// An enciphered bundle is served as a bundle of one text asset of this name.
constexpr std::string_view kPayloadAssetName = "payload";
// The bundle that hands the key to the game, and its one text asset.
constexpr std::string_view kPlayerBundleName = "player";
constexpr std::string_view kKeyTableAssetName = "table";

// `enciphered: true` serves the bundle enciphered under the installation's bundle key.
void BuildBundle(ContentLibrary& content, const Document& bundle, const OutputFolder& folder);
// The player bundle: the bundle key as a text table.
void BuildPlayerBundle(const OutputFolder& folder);
std::string CacheFileName(const std::string& bundleName);
