// The internal calls of VeltoEngine.Gizmos. The player draws no gizmos: the calls are accepted and do nothing.
#include "Bindings/InternalCallTable.h"
#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Vector3f.h"

namespace
{
void Gizmos_DrawLine(const Vector3f*, const Vector3f*) {}
void Gizmos_DrawWireSphere(const Vector3f*, float) {}
void Gizmos_DrawWireCube(const Vector3f*, const Vector3f*) {}
void Gizmos_set_color(const ColorRGBAf*) {}

const InternalCallTable kGizmosCalls("VeltoEngine.Gizmos",
                                     {
                                         INTERNAL_CALL("INTERNAL_CALL_DrawLine", Gizmos_DrawLine),
                                         INTERNAL_CALL("INTERNAL_CALL_DrawWireSphere", Gizmos_DrawWireSphere),
                                         INTERNAL_CALL("INTERNAL_CALL_DrawWireCube", Gizmos_DrawWireCube),
                                         INTERNAL_CALL("INTERNAL_set_color", Gizmos_set_color),
                                     });
} // namespace
