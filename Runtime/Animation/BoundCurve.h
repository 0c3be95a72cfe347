// What one distinct curve of an Animation component's clips drives, found once by AnimationBinder. Targets are kept
// by instance ID and byte offset and resolved at each write, since a script's fields move with the collector.
#pragma once

#include "Objects/InstanceID.h"

#include <cstdint>

enum class BoundType : std::uint8_t
{
    None = 0,
    Float = 1,
    Rotation = 2,
    Position = 3,
    Scale = 4,
    Bool = 5,
    BlendShape = 6,
    MaterialFloat = 7,
    MaterialColor = 8,
    MaterialScaleAndOffset = 10,
};

struct BoundCurve
{
    InstanceID targetID = kNoInstanceID;
    // Bytes from the start of the native object, or of the script's managed instance; for material types the index
    // into the component's bound materials.
    std::int64_t offset = 0;
    BoundType type = BoundType::None;
    bool isScriptField = false;
    // Material types: the property and its component. Blend shapes: the index in `component`.
    std::int32_t propertyID = 0;
    int component = 0;
    // Bit n: entry n of the active-state table has a curve for this binding.
    std::uint32_t stateMask = 0;
};

struct BoundMaterial
{
    int materialIndex = 0;
    InstanceID rendererID = kNoInstanceID;
};
