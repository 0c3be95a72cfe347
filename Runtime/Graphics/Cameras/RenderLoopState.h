// The one way the render loops set a draw's world matrix. The loops suspend the passes' stencil state through
// Graphics/Shaders/PassState.h, which pass application reads. Main thread only.
#pragma once

#include "Core/Math/Matrix4x4f.h"

#include <cstdint>

// Hands the matrix and its transform type to the current device.
void SetDeviceWorldMatrixAndType(const Matrix4x4f& matrix, std::uint32_t transformType);
