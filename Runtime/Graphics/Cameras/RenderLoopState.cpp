/*
 * Forwards a draw's world matrix and transform type to the device.
 */
#include "Graphics/Cameras/RenderLoopState.h"

#include "Graphics/Device/GfxDevice.h"

void SetDeviceWorldMatrixAndType(const Matrix4x4f& matrix, std::uint32_t transformType)
{
    GetGfxDevice().SetWorldMatrixAndType(matrix, transformType);
}
