// Process-wide state of the render loops that pass application reads, and the one way they set a draw's world
// matrix. Main thread only.
#pragma once

#include "Core/Math/Matrix4x4f.h"

#include <cstdint>

// Whether pass application sets a pass's stencil state; on unless a loop that owns the stencil turns it off.
bool IsPassStencilEnabled();
void SetPassStencilEnabled(bool enabled);

// Hands the matrix and its transform type to the current device.
void SetDeviceWorldMatrixAndType(const Matrix4x4f& matrix, std::uint32_t transformType);
