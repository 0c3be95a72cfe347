#include "Graphics/Cameras/RenderLoopState.h"

#include "Graphics/Device/GfxDevice.h"

namespace
{
bool s_PassStencilEnabled = true;
}

bool IsPassStencilEnabled()
{
    return s_PassStencilEnabled;
}

void SetPassStencilEnabled(bool enabled)
{
    s_PassStencilEnabled = enabled;
}

void SetDeviceWorldMatrixAndType(const Matrix4x4f& matrix, std::uint32_t transformType)
{
    GetGfxDevice().SetWorldMatrixAndType(matrix, transformType);
}
