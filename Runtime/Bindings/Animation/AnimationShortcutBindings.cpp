// The internal calls behind the animation property of VeltoEngine.Component and VeltoEngine.GameObject.
#include "Bindings/InternalCallTable.h"
#include "Bindings/Objects/ComponentShortcuts.h"

namespace
{
MonoObject* Component_get_animation(MonoObject* self)
{
    return GetComponentShortcut(self, ClassID::Animation, ShortcutLookup::Exact);
}

MonoObject* GameObject_get_animation(MonoObject* self)
{
    return GetGameObjectShortcut(self, ClassID::Animation, ShortcutLookup::Exact);
}

const InternalCallTable kComponentAnimationCalls("VeltoEngine.Component",
                                                 {
                                                     INTERNAL_CALL("get_animation", Component_get_animation),
                                                 });

const InternalCallTable kGameObjectAnimationCalls("VeltoEngine.GameObject",
                                                  {
                                                      INTERNAL_CALL("get_animation", GameObject_get_animation),
                                                  });
} // namespace
