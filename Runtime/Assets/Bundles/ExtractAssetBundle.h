// Opens the files of a stream as a bundle. A refusal is logged and gives null. Main thread only.
#pragma once

#include "Assets/Bundles/AssetBundle.h"

enum class CompatibilityChecks
{
    Enabled,
    Disabled
};

// Retains the stream until the last copy of the pointer is gone.
std::shared_ptr<VeltoWebStream> ShareStream(VeltoWebStream& stream);

// The bundle of a finished memory stream; asking twice gives the same one. `name` is for messages.
AssetBundle* ExtractAssetBundle(VeltoWebStream* stream, std::string_view name,
                                CompatibilityChecks checks = CompatibilityChecks::Enabled);
