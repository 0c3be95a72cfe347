// What the data folder and the bundles have in common.
#pragma once

#include "Tools/Builder/Document.h"
#include "Tools/Builder/OutputFile.h"

#include <cstdint>
#include <map>

class TypeTree;

// Documents under these folders are the engine's own assets, and those that scripts load by path.
inline constexpr std::string_view kBuiltinFolder = "Builtin/";
inline constexpr std::string_view kResourcesFolder = "Resources/";

// What must be built with the documents: their dependencies, less the built-in ones, each once.
std::vector<Document*> CollectShippedDependencies(const std::vector<Document*>& documents);

// A list of references to all their objects, for generated fields.
YAML::Node ListObjectsOf(const std::vector<Document*>& documents);

// Makes the list of what a level needs loaded first and gives it its place in the level's shared-assets file.
void PlacePreloadData(OutputFile& sharedAssets, const std::vector<Document*>& dependencies, Document& owner);

// A hash of a stored layout: the types, names, versions and padding of its fields.
std::uint32_t HashTypeTreeLayout(const TypeTree& tree);

// A hash of the stored layout of every class. A bundle is refused when its hashes differ from the player's.
std::map<int, std::uint32_t> HashClassLayouts();
