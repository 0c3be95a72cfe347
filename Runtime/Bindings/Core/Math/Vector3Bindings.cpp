// The internal calls of VeltoEngine.Vector3.
#include "Bindings/InternalCallTable.h"
#include "Core/Math/Vector3f.h"

namespace
{
// Passes one script vector call to the native RotateTowards: the two vectors arrive by pointer,
// the two limits and the result travel by value, and the table below binds the function to its
// managed name.
Vector3f Vector3_RotateTowards(const Vector3f* current, const Vector3f* target, float maxRadiansDelta,
                               float maxMagnitudeDelta)
{
    return RotateTowards(*current, *target, maxRadiansDelta, maxMagnitudeDelta);
}

const InternalCallTable kVector3Calls("VeltoEngine.Vector3",
                                      {
                                          INTERNAL_CALL("INTERNAL_CALL_RotateTowards", Vector3_RotateTowards),
                                      });
} // namespace
