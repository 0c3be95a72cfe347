// The internal calls of VeltoEngine.Matrix4x4.
#include "Bindings/InternalCallTable.h"
#include "Core/Math/Matrix4x4f.h"

namespace
{
// Builds a matrix from position, rotation and scale in a single native call. The three arguments
// are pointers, read without a null check, and the matrix is returned by value.
Matrix4x4f Matrix4x4_TRS(const Vector3f* position, const Quaternionf* rotation, const Vector3f* scale)
{
    Matrix4x4f matrix;
    matrix.SetTRS(*position, *rotation, *scale);
    return matrix;
}

const InternalCallTable kMatrix4x4Calls("VeltoEngine.Matrix4x4", {
                                                                     INTERNAL_CALL("INTERNAL_CALL_TRS", Matrix4x4_TRS),
                                                                 });
} // namespace
