// The internal calls behind the rigidbody and collider properties of VeltoEngine.Component and
// VeltoEngine.GameObject.
#include "Bindings/InternalCallTable.h"
#include "Bindings/Objects/ComponentShortcuts.h"

namespace
{
// Answers the rigidbody and collider properties for both components and game objects. All four
// adapters name a class and the Derived lookup mode and leave the search to shared helpers. They
// differ in the helper, which must suit the kind of wrapper passed as self.
MonoObject* Component_get_rigidbody(MonoObject* self)
{
    return GetComponentShortcut(self, ClassID::Rigidbody, ShortcutLookup::Derived);
}

// Collider is a base class of shapes such as BoxCollider, so the Derived mode matters here.
MonoObject* Component_get_collider(MonoObject* self)
{
    return GetComponentShortcut(self, ClassID::Collider, ShortcutLookup::Derived);
}

MonoObject* GameObject_get_rigidbody(MonoObject* self)
{
    return GetGameObjectShortcut(self, ClassID::Rigidbody, ShortcutLookup::Derived);
}

MonoObject* GameObject_get_collider(MonoObject* self)
{
    return GetGameObjectShortcut(self, ClassID::Collider, ShortcutLookup::Derived);
}

const InternalCallTable kComponentPhysicsCalls("VeltoEngine.Component",
                                               {
                                                   INTERNAL_CALL("get_rigidbody", Component_get_rigidbody),
                                                   INTERNAL_CALL("get_collider", Component_get_collider),
                                               });

// A separate table is needed because each one is bound to a single managed class name.
const InternalCallTable kGameObjectPhysicsCalls("VeltoEngine.GameObject",
                                                {
                                                    INTERNAL_CALL("get_rigidbody", GameObject_get_rigidbody),
                                                    INTERNAL_CALL("get_collider", GameObject_get_collider),
                                                });
} // namespace
