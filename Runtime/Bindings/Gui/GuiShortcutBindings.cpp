// The internal calls behind the guiText property of VeltoEngine.Component and VeltoEngine.GameObject, and the
// guiElement property of VeltoEngine.GameObject.
#include "Bindings/InternalCallTable.h"
#include "Bindings/Objects/ComponentShortcuts.h"

namespace
{
MonoObject* Component_get_guiText(MonoObject* self)
{
    return GetComponentShortcut(self, ClassID::GUIText, ShortcutLookup::Derived);
}

MonoObject* GameObject_get_guiText(MonoObject* self)
{
    return GetGameObjectShortcut(self, ClassID::GUIText, ShortcutLookup::Derived);
}

MonoObject* GameObject_get_guiElement(MonoObject* self)
{
    return GetGameObjectShortcut(self, ClassID::GUIElement, ShortcutLookup::Derived);
}

const InternalCallTable kComponentGuiCalls("VeltoEngine.Component",
                                           {
                                               INTERNAL_CALL("get_guiText", Component_get_guiText),
                                           });

const InternalCallTable kGameObjectGuiCalls("VeltoEngine.GameObject",
                                            {
                                                INTERNAL_CALL("get_guiText", GameObject_get_guiText),
                                                INTERNAL_CALL("get_guiElement", GameObject_get_guiElement),
                                            });
} // namespace
