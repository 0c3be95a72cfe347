// The internal calls of VeltoEngine.BoxCollider.
#include "Bindings/InternalCallTable.h"
#include "Physics/BoxCollider.h"
#include "Scripting/ScriptingWrapper.h"

namespace
{
// Lets scripts read and change the centre and size of a box collider. Each accessor resolves the
// wrapper as a BoxCollider first and then copies one vector through a pointer, out for the getters
// and in for the setters. The unnamed namespace keeps this Self apart from the helpers of the same
// name for other types.
BoxCollider& Self(MonoObject* self)
{
    return GetNativeObjectOrRaise<BoxCollider>(self);
}

// The caller owns the slot, which is written only after the wrapper has resolved.
void BoxCollider_INTERNAL_get_center(MonoObject* self, Vector3f* value)
{
    *value = Self(self).GetCenter();
}

void BoxCollider_INTERNAL_set_center(MonoObject* self, const Vector3f* value)
{
    Self(self).SetCenter(*value);
}

void BoxCollider_INTERNAL_get_size(MonoObject* self, Vector3f* value)
{
    *value = Self(self).GetSize();
}

void BoxCollider_INTERNAL_set_size(MonoObject* self, const Vector3f* value)
{
    Self(self).SetSize(*value);
}

const InternalCallTable kBoxColliderCalls("VeltoEngine.BoxCollider",
                                          {
                                              INTERNAL_CALL("INTERNAL_get_center", BoxCollider_INTERNAL_get_center),
                                              INTERNAL_CALL("INTERNAL_set_center", BoxCollider_INTERNAL_set_center),
                                              INTERNAL_CALL("INTERNAL_get_size", BoxCollider_INTERNAL_get_size),
                                              INTERNAL_CALL("INTERNAL_set_size", BoxCollider_INTERNAL_set_size),
                                          });
} // namespace
