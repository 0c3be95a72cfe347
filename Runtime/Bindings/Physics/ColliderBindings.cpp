// The internal calls of VeltoEngine.Collider.
#include "Bindings/InternalCallTable.h"
#include "Physics/Collider.h"
#include "Physics/Rigidbody.h"
#include "Scripting/ScriptingWrapper.h"

namespace
{
// Gives scripts the settings shared by colliders: the enabled switch, the trigger flag, the
// attached body and the bounds. The wrapper is resolved as the base type Collider, so these calls
// do not depend on the concrete shape.
Collider& Self(MonoObject* self)
{
    return GetNativeObjectOrRaise<Collider>(self);
}

bool Collider_get_enabled(MonoObject* self)
{
    return Self(self).GetEnabled();
}

void Collider_set_enabled(MonoObject* self, bool enabled)
{
    Self(self).SetEnabled(enabled);
}

// The body comes back as a pointer and is wrapped without a test, so the wrapper conversion
// decides what a collider without a body yields.
MonoObject* Collider_get_attachedRigidbody(MonoObject* self)
{
    return ObjectToScriptingWrapper(Self(self).GetAttachedRigidbody());
}

void Collider_set_isTrigger(MonoObject* self, bool isTrigger)
{
    Self(self).SetIsTrigger(isTrigger);
}

// The whole AABB is copied into the caller's struct, so the managed type must have the same field
// order and size.
void Collider_INTERNAL_get_bounds(MonoObject* self, AABB* bounds)
{
    *bounds = Self(self).GetBounds();
}

const InternalCallTable kColliderCalls("VeltoEngine.Collider",
                                       {
                                           INTERNAL_CALL("get_enabled", Collider_get_enabled),
                                           INTERNAL_CALL("set_enabled", Collider_set_enabled),
                                           INTERNAL_CALL("get_attachedRigidbody", Collider_get_attachedRigidbody),
                                           INTERNAL_CALL("set_isTrigger", Collider_set_isTrigger),
                                           INTERNAL_CALL("INTERNAL_get_bounds", Collider_INTERNAL_get_bounds),
                                       });
} // namespace
