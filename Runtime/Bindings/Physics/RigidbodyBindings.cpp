// The internal calls of VeltoEngine.Rigidbody.
#include "Bindings/InternalCallTable.h"
#include "Physics/Rigidbody.h"
#include "Scripting/ScriptingWrapper.h"

namespace
{
// Every call here goes through this one, so none needs a null check of its own: it either hands
// back a reference or raises in the calling script.
Rigidbody& Self(MonoObject* self)
{
    return GetNativeObjectOrRaise<Rigidbody>(self);
}

// The quaternion goes back through the caller's pointer, which is written only once the body has
// been found.
void Rigidbody_INTERNAL_get_rotation(MonoObject* self, Quaternionf* value)
{
    *value = Self(self).GetRotation();
}

void Rigidbody_INTERNAL_CALL_MoveRotation(MonoObject* self, const Quaternionf* rotation)
{
    Self(self).MoveRotation(*rotation);
}

// Mono pairs an internal call with its managed declaration by name, so a rename has to be made on
// both sides.
const InternalCallTable kRigidbodyCalls("VeltoEngine.Rigidbody",
                                        {
                                            INTERNAL_CALL("INTERNAL_get_rotation", Rigidbody_INTERNAL_get_rotation),
                                            INTERNAL_CALL("INTERNAL_CALL_MoveRotation",
                                                          Rigidbody_INTERNAL_CALL_MoveRotation),
                                        });
} // namespace
