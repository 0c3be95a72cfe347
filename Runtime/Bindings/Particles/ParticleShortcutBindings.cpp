// The internal call behind the particleSystem property of VeltoEngine.GameObject.
#include "Bindings/InternalCallTable.h"
#include "Bindings/Objects/ComponentShortcuts.h"

namespace
{
// Serves the GameObject particleSystem property by handing the wrapper, the ParticleSystem class
// and the Derived lookup mode to the shared shortcut helper.
MonoObject* GameObject_get_particleSystem(MonoObject* self)
{
    return GetGameObjectShortcut(self, ClassID::ParticleSystem, ShortcutLookup::Derived);
}

const InternalCallTable kGameObjectParticleCalls("VeltoEngine.GameObject",
                                                 {
                                                     INTERNAL_CALL("get_particleSystem", GameObject_get_particleSystem),
                                                 });
} // namespace
