// Packs the SVG pictures that a `NAME.atlas.yaml` file lists into one page, for the widget toolkit's image atlas: each
// picture is drawn by librsvg at its own size or at the size given, placed on the page with transparent texels round
// it, and described by a sprite record (its name, its rectangle and the centre rectangle left inside its border).
#pragma once

#include "Tools/Builder/Document.h"

#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <string>
#include <vector>

class Texture2D;

struct PackedAtlas
{
    Texture2D* page = nullptr;
    // The sprite records as the atlas component stores them, in the file's order.
    YAML::Node records;
    std::vector<std::string> names;
};

// The atlas component's class, which the builder puts on the atlas's root.
inline constexpr std::string_view kAtlasClassName = "UIImageAtlas";

// Draws and packs the sprites of `description` into a page texture made in `document`.
PackedAtlas PackAtlas(Document& document, const SourceNode& description, const std::filesystem::path& folder);
