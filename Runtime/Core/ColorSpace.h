// The colour space that rendering works in. The player settings or the graphics device choose it at start-up,
// and it stays fixed once the device runs. Only in the linear one are textures marked sRGB. Main thread only.
#pragma once

#include <cstdint>

enum class ColorSpace : std::int32_t
{
    Unknown = -1,
    Gamma = 0,
    Linear = 1,
};

// False until the graphics device reports that it can render in sRGB.
bool IsLinearColorSpaceSupported();
void SetLinearColorSpaceSupported(bool isSupported);

// Unknown until it is first set.
ColorSpace GetActiveGraphicsSetting();
void SetActiveGraphicsSetting(ColorSpace colorSpace);
