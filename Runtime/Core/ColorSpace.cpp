/*
 * Keeps two process-wide values, the active colour space and whether linear is supported, behind
 * getters and setters; neither setter checks the other value.
 */
#include "Core/ColorSpace.h"

namespace
{
ColorSpace s_ActiveColorSpace = ColorSpace::Unknown;
bool s_IsLinearSupported = false;
} // namespace

bool IsLinearColorSpaceSupported()
{
    return s_IsLinearSupported;
}

void SetLinearColorSpaceSupported(bool isSupported)
{
    s_IsLinearSupported = isSupported;
}

ColorSpace GetActiveGraphicsSetting()
{
    return s_ActiveColorSpace;
}

void SetActiveGraphicsSetting(ColorSpace colorSpace)
{
    s_ActiveColorSpace = colorSpace;
}
