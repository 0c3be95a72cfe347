#include "Core/ColorSpace.h"

namespace
{
ColorSpace s_ActiveColorSpace = ColorSpace::Unknown;
} // namespace

ColorSpace GetActiveGraphicsSetting()
{
    return s_ActiveColorSpace;
}

void SetActiveGraphicsSetting(ColorSpace colorSpace)
{
    s_ActiveColorSpace = colorSpace;
}
