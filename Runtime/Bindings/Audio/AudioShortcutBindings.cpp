// The internal calls behind the audio property of VeltoEngine.Component and VeltoEngine.GameObject.
#include "Bindings/InternalCallTable.h"
#include "Bindings/Objects/ComponentShortcuts.h"

namespace
{
// Resolves the audio property from either kind of managed object by asking a shared shortcut
// helper for an AudioSource. Both getters pass the same class ID and lookup mode; change them
// together, or component.audio and gameObject.audio may disagree.
MonoObject* Component_get_audio(MonoObject* self)
{
    return GetComponentShortcut(self, ClassID::AudioSource, ShortcutLookup::Derived);
}

MonoObject* GameObject_get_audio(MonoObject* self)
{
    return GetGameObjectShortcut(self, ClassID::AudioSource, ShortcutLookup::Derived);
}

const InternalCallTable kComponentAudioCalls("VeltoEngine.Component",
                                             {
                                                 INTERNAL_CALL("get_audio", Component_get_audio),
                                             });

// A second table is needed because each one names a single managed class.
const InternalCallTable kGameObjectAudioCalls("VeltoEngine.GameObject",
                                              {
                                                  INTERNAL_CALL("get_audio", GameObject_get_audio),
                                              });
} // namespace
